#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "engine/PvrCcz.h"

namespace baker {
namespace {

constexpr int kPadding = 2;

struct Placed {
    int x = 0, y = 0;
};

// Shelf packing of frames sorted tallest first into a given width; returns
// the height used.
int shelfPack(const std::vector<SheetFrame*>& order, int width, std::vector<Placed>& at) {
    at.assign(order.size(), Placed{});
    int x = 0, y = 0, shelf = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        int w = order[i]->image->width() + kPadding, h = order[i]->image->height() + kPadding;
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        at[i] = {x, y};
        x += w;
        shelf = std::max(shelf, h);
    }
    return y + shelf;
}

}  // namespace

std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool writeSheet(const std::string& dir, const std::string& sheet, std::vector<SheetFrame>& frames) {
    std::vector<SheetFrame*> order;
    int widest = 1;
    long area = 0;
    for (auto& f : frames) {
        order.push_back(&f);
        widest = std::max(widest, f.image->width() + kPadding);
        area += long(f.image->width() + kPadding) * (f.image->height() + kPadding);
    }
    std::sort(order.begin(), order.end(), [](const SheetFrame* a, const SheetFrame* b) {
        if (a->image->height() != b->image->height()) return a->image->height() > b->image->height();
        if (a->image->width() != b->image->width()) return a->image->width() > b->image->width();
        return a->name < b->name;
    });
    // Try a range of widths and keep the least area, nudged towards square
    // shapes; no texture side above 4096.
    int bestW = 0, bestH = 0;
    double bestCost = 0;
    std::vector<Placed> best, trial;
    for (int w = std::max(widest, 64); w <= 4096; w += 16) {
        int h = shelfPack(order, w, trial);
        if (h > 4096) continue;
        double aspect = double(std::max(w, h)) / std::max(1, std::min(w, h));
        double cost = double(w) * h * (1 + 0.05 * std::max(0.0, aspect - 2));
        if (bestW == 0 || cost < bestCost) {
            bestW = w;
            bestH = h;
            bestCost = cost;
            best = trial;
        }
        if (long(w) * w > area * 4) break;
    }
    eng::RgbaImage img;
    img.width = bestW;
    img.height = std::max(1, bestH);
    img.premultiplied = true;
    img.pixels.assign(size_t(img.width) * img.height * 4, 0);
    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    std::vector<size_t> byName(order.size());
    for (size_t i = 0; i < order.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(),
              [&](size_t a, size_t b) { return order[a]->name < order[b]->name; });
    for (size_t i = 0; i < order.size(); ++i) {
        Canvas& c = *order[i]->image;
        cairo_surface_flush(c.surface());
        const unsigned char* data = cairo_image_surface_get_data(c.surface());
        int stride = cairo_image_surface_get_stride(c.surface());
        for (int y = 0; y < c.height(); ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(data + y * stride);
            uint8_t* dst = &img.pixels[(size_t(best[i].y + y) * img.width + best[i].x) * 4];
            for (int x = 0; x < c.width(); ++x) {
                uint32_t v = row[x];
                // Premultiplied: no colour channel may exceed alpha (scaled
                // emoji bitmaps round a few pixels one step over).
                uint8_t a = v >> 24;
                dst[x * 4 + 0] = std::min<uint8_t>((v >> 16) & 0xff, a);
                dst[x * 4 + 1] = std::min<uint8_t>((v >> 8) & 0xff, a);
                dst[x * 4 + 2] = std::min<uint8_t>(v & 0xff, a);
                dst[x * 4 + 3] = a;
            }
        }
    }
    for (size_t k : byName) {
        const SheetFrame& f = *order[k];
        int w = f.image->width(), h = f.image->height();
        char buf[512];
        std::snprintf(buf, sizeof buf,
                      "    <key>%s</key>\n    <dict>\n"
                      "      <key>frame</key>\n      <string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key>\n      <string>{0,0}</string>\n"
                      "      <key>rotated</key>\n      <false/>\n"
                      "      <key>sourceSize</key>\n      <string>{%d,%d}</string>\n    </dict>\n",
                      xmlEscape(f.name).c_str(), best[k].x, best[k].y, w, h, w, h);
        plist += buf;
    }
    char meta[512];
    std::snprintf(meta, sizeof meta,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                  "    <key>format</key>\n    <integer>2</integer>\n"
                  "    <key>size</key>\n    <string>{%u,%u}</string>\n"
                  "    <key>textureFileName</key>\n    <string>%s.pvr.ccz</string>\n"
                  "  </dict>\n</dict>\n</plist>\n",
                  img.width, img.height, xmlEscape(sheet).c_str());
    plist += meta;

    std::string tex = eng::encodePvrCcz(img, 6);
    std::ofstream p(dir + "/" + sheet + ".plist", std::ios::binary);
    p << plist;
    std::ofstream t(dir + "/" + sheet + ".pvr.ccz", std::ios::binary);
    t << tex;
    if (!p || !t) {
        std::fprintf(stderr, "baker: cannot write sheet %s into %s\n", sheet.c_str(), dir.c_str());
        return false;
    }
    return true;
}

}  // namespace baker
