// The reels of a level as the reel builds them, for the previews of the
// screens that show reels.
#include <cstdlib>
#include <string>
#include <vector>

#include "PreviewScreens.h"
#include "rules/MachineFacts.h"

namespace baker {

void previewReels(PreviewContext& ctx, Stage& st, int level, int first, const std::string& variant) {
    const rules::MachineFacts* facts = rules::machineFacts(level);
    const char* list = facts ? facts->machineList : "Menu.plist";
    std::vector<std::string> all = ctx.set.list(list, "name");
    std::vector<std::string> m = ctx.set.list(list, "m");
    int count = m.empty() ? 0 : std::atoi(m[0].c_str());
    cairo_surface_t* window = ctx.set.image("common_bg_transparent_normal");
    Size2 ws = Stage::size(window);
    Point start = ctx.set.at("player_sprite_spin_start");
    if (facts) start.y -= facts->reelDrop;
    const std::string prefix = facts ? facts->imagePrefix : "homepage_icon_";
    for (int col = 1; col <= 3; ++col) {
        std::vector<std::string> strip;
        for (int i = 0; i < count; ++i) {
            size_t k = level == 1 ? size_t((col - 1) * 8 + i) : size_t(3 * i);
            if (k < all.size()) strip.push_back(all[k]);
        }
        double wx = start.x + (ws.w + 4) * (col - 1), wy = start.y;
        st.sprite(window, wx, wy);
        int n = int(strip.size()), stop = n ? (first + 3 * col) % n : 0;
        for (int k = 0; k < n; ++k) {
            // Window coordinates: the stopped symbol on the middle row (y = 120),
            // the strip repeating over [-60, 120n - 60).
            double y = (k - stop) * 120.0 + 120;
            while (y < -60) y += 120.0 * n;
            while (y >= 120.0 * n - 60) y -= 120.0 * n;
            std::string v = level == 1 ? "" : variant == "_s" ? (k == stop ? "_s" : "") : variant;
            st.sprite(ctx.set.image(prefix + strip[size_t(k)] + v + "_normal"), wx, wy - ws.h / 2 + y);
        }
    }
}

}  // namespace baker
