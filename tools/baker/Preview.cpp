#include "Preview.h"

#include <sys/stat.h>

#include <cstdio>

#include "PreviewAssets.h"
#include "PreviewScreens.h"
#include "PreviewSheets.h"

namespace baker {

void PreviewContext::write(Stage& stage, const std::string& name) {
    std::string path = outDir + "/screen_" + name + ".png";
    if (!stage.canvas().writePng(path)) {
        std::fprintf(stderr, "baker: preview: cannot write %s\n", path.c_str());
        ok = false;
    }
}

void PreviewContext::at(Stage& stage, const std::string& image, const std::string& position) {
    Point p = set.at(position);
    stage.sprite(set.image(image), p.x, p.y);
}

bool writePreview(const std::string& assetDir, const std::string& outDir) {
    PackagedSet set;
    if (!set.load(assetDir)) return false;
    mkdir(outDir.c_str(), 0755);
    PreviewContext ctx{set, outDir};
    for (const auto& sheet : set.sheets()) {
        std::string path = outDir + "/sheet_" + sheet.name + ".png";
        if (!writeContactSheet(sheet, path)) {
            std::fprintf(stderr, "baker: preview: cannot write %s\n", path.c_str());
            ctx.ok = false;
        }
    }
    previewHome(ctx);
    previewSelection(ctx);
    if (ctx.ok)
        std::printf("baker: preview of %zu sheets and the screens in %s\n", set.sheets().size(),
                    outDir.c_str());
    return ctx.ok;
}

}  // namespace baker
