#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "TextureFormat.h"
#include "engine/CompressedFile.h"
#include "engine/PvrImage.h"

namespace baker {
namespace {

constexpr int kPadding = 2;
// The largest texture many phones' GPUs take on a side.
constexpr int kMaxSide = 2048;

// One frame's visible part: its pixels (premultiplied RGBA) cut to the
// smallest box holding every pixel that is not fully transparent, and one
// clear pixel around it where the image has one, so that linear filtering
// blends the edge of a frame drawn between pixels as it blends the whole.
struct Trimmed {
    const SheetFrame* frame = nullptr;
    int srcW = 0, srcH = 0;          // the original
    int x = 0, y = 0, w = 0, h = 0;  // the box inside it, from its top-left corner
    std::vector<uint8_t> pixels;     // w*h*4
};

Trimmed trim(const SheetFrame& f) {
    Canvas& c = *f.image;
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    const int stride = cairo_image_surface_get_stride(c.surface());
    auto at = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(data + y * stride)[x]; };
    Trimmed t;
    t.frame = &f;
    t.srcW = c.width();
    t.srcH = c.height();
    int x0 = t.srcW, y0 = t.srcH, x1 = -1, y1 = -1;
    for (int y = 0; y < t.srcH; ++y)
        for (int x = 0; x < t.srcW; ++x)
            if (at(x, y) >> 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) x0 = y0 = x1 = y1 = 0;  // nothing visible: keep one clear pixel
    x0 = std::max(0, x0 - 1), y0 = std::max(0, y0 - 1);
    x1 = std::min(t.srcW - 1, x1 + 1), y1 = std::min(t.srcH - 1, y1 + 1);
    t.x = x0, t.y = y0, t.w = x1 - x0 + 1, t.h = y1 - y0 + 1;
    t.pixels.resize(size_t(t.w) * t.h * 4);
    for (int y = 0; y < t.h; ++y)
        for (int x = 0; x < t.w; ++x) {
            uint32_t v = at(t.x + x, t.y + y);
            uint8_t a = v >> 24;
            uint8_t* d = &t.pixels[(size_t(y) * t.w + x) * 4];
            // Premultiplied: no colour channel may exceed alpha (scaled emoji
            // bitmaps round a few pixels one step over).
            d[0] = std::min<uint8_t>((v >> 16) & 0xff, a);
            d[1] = std::min<uint8_t>((v >> 8) & 0xff, a);
            d[2] = std::min<uint8_t>(v & 0xff, a);
            d[3] = a;
        }
    return t;
}

struct Placement {
    int x = 0, y = 0;
    bool rotated = false;  // stored turned 90 degrees clockwise
};

// Bottom-left skyline packing into a strip of the given width: each box
// (padded) goes where its top ends lowest, leftmost on ties, turned when
// allowed and lower that way. Returns the height used, or -1 when a box is
// wider than the strip or the height passes kMaxSide.
int skylinePack(const std::vector<const Trimmed*>& order, int width, bool allowRotation,
                std::vector<Placement>& out) {
    struct Segment {
        int x, y, w;
    };
    std::vector<Segment> sky{{0, 0, width}};
    out.assign(order.size(), Placement{});
    int used = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        int bestTop = -1, bestX = 0, bestY = 0, bestW = 0, bestH = 0;
        size_t bestSeg = 0;
        bool bestRot = false;
        for (int turn = 0; turn < (allowRotation ? 2 : 1); ++turn) {
            const int w = (turn ? order[i]->h : order[i]->w) + kPadding;
            const int h = (turn ? order[i]->w : order[i]->h) + kPadding;
            for (size_t s = 0; s < sky.size(); ++s) {
                if (sky[s].x + w > width) break;
                int y = 0;
                for (size_t k = s; k < sky.size() && sky[k].x < sky[s].x + w; ++k) y = std::max(y, sky[k].y);
                const int top = y + h;
                if (bestTop < 0 || top < bestTop || (top == bestTop && sky[s].x < bestX)) {
                    bestTop = top, bestX = sky[s].x, bestY = y, bestW = w, bestH = h;
                    bestSeg = s, bestRot = turn == 1;
                }
            }
        }
        if (bestTop < 0 || bestTop > kMaxSide) return -1;
        out[i] = {bestX, bestY, bestRot};
        used = std::max(used, bestTop);
        // The new segment replaces what it covers.
        const int end = bestX + bestW;
        std::vector<Segment> next(sky.begin(), sky.begin() + long(bestSeg));
        next.push_back({bestX, bestY + bestH, bestW});
        for (size_t k = bestSeg; k < sky.size(); ++k) {
            const int segEnd = sky[k].x + sky[k].w;
            if (segEnd <= end) continue;
            const int from = std::max(sky[k].x, end);
            next.push_back({from, sky[k].y, segEnd - from});
        }
        sky.clear();
        for (const Segment& s : next) {
            if (!sky.empty() && sky.back().y == s.y)
                sky.back().w += s.w;
            else
                sky.push_back(s);
        }
    }
    return used;
}

struct Layout {
    int width = 0, height = 0;
    double cost = 0;
    std::vector<Placement> at;
};

// The least area over a range of strip widths, nudged towards square shapes.
Layout bestLayout(const std::vector<const Trimmed*>& order, bool allowRotation) {
    int narrowest = 1;
    long area = 0;
    for (const Trimmed* t : order) {
        narrowest = std::max(narrowest, (allowRotation ? std::min(t->w, t->h) : t->w) + kPadding);
        area += long(t->w + kPadding) * (t->h + kPadding);
    }
    Layout best;
    std::vector<Placement> trial;
    for (int w = std::max(narrowest, 16); w <= kMaxSide; w += 8) {
        int h = skylinePack(order, w, allowRotation, trial);
        if (h > 0) {
            double aspect = double(std::max(w, h)) / std::max(1, std::min(w, h));
            double cost = double(w) * h * (1 + 0.05 * std::max(0.0, aspect - 2));
            if (best.width == 0 || cost < best.cost) best = {w, h, cost, trial};
        }
        if (long(w) * w > area * 4) break;
    }
    return best;
}

// The texture of a layout: premultiplied RGBA, clear between frames.
eng::RgbaImage compose(const std::vector<const Trimmed*>& order, const Layout& layout) {
    eng::RgbaImage img;
    img.width = uint32_t(layout.width);
    img.height = uint32_t(std::max(1, layout.height));
    img.premultiplied = true;
    img.pixels.assign(size_t(img.width) * img.height * 4, 0);
    for (size_t i = 0; i < order.size(); ++i) {
        const Trimmed& t = *order[i];
        const Placement& p = layout.at[i];
        // Turned clockwise: the image's pixel (u, v) lands at (h-1-v, u).
        for (int v = 0; v < t.h; ++v)
            for (int u = 0; u < t.w; ++u) {
                const int x = p.rotated ? t.h - 1 - v : u, y = p.rotated ? u : v;
                std::copy_n(&t.pixels[(size_t(v) * t.w + u) * 4], 4,
                            &img.pixels[(size_t(p.y + y) * img.width + p.x + x) * 4]);
            }
    }
    return img;
}

std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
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
    std::vector<Trimmed> trimmed;
    trimmed.reserve(frames.size());
    for (const auto& f : frames) trimmed.push_back(trim(f));
    std::vector<const Trimmed*> order;
    for (const auto& t : trimmed) order.push_back(&t);
    std::sort(order.begin(), order.end(), [](const Trimmed* a, const Trimmed* b) {
        if (std::max(a->w, a->h) != std::max(b->w, b->h)) return std::max(a->w, a->h) > std::max(b->w, b->h);
        if (a->h != b->h) return a->h > b->h;
        if (a->w != b->w) return a->w > b->w;
        return a->frame->name < b->frame->name;
    });
    Layout best = bestLayout(order, false);
    if (best.width == 0) {
        std::fprintf(stderr, "baker: sheet %s does not fit a %dx%d texture\n", sheet.c_str(), kMaxSide,
                     kMaxSide);
        return false;
    }
    eng::RgbaImage img = compose(order, best);
    std::string tex = eng::packCcz(eng::encodePvrImage(img), 6);
    // Frames are turned only where that helps: a smaller texture that is no
    // larger on disk (turned gradients can compress worse).
    Layout turned = bestLayout(order, true);
    if (turned.width && long(turned.width) * turned.height < long(best.width) * best.height) {
        eng::RgbaImage turnedImg = compose(order, turned);
        std::string turnedTex = eng::packCcz(eng::encodePvrImage(turnedImg), 6);
        if (turnedTex.size() <= tex.size()) {
            best = std::move(turned);
            img = std::move(turnedImg);
            tex = std::move(turnedTex);
        }
    }

    // The texture in the smallest format that keeps it looking the same.
    const TextureFormat format = chooseTextureFormat(img);
    if (format.format != eng::PixelFormat::RGBA8888)
        tex = eng::packCcz(eng::encodePvrImage(format.image, format.format), 6);

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    std::vector<size_t> byName(order.size());
    for (size_t i = 0; i < order.size(); ++i) byName[i] = i;
    std::sort(byName.begin(), byName.end(),
              [&](size_t a, size_t b) { return order[a]->frame->name < order[b]->frame->name; });
    for (size_t k : byName) {
        const Trimmed& t = *order[k];
        const Placement& p = best.at[k];
        // Centre of the visible box minus centre of the original, y up.
        const double ox = t.x + t.w / 2.0 - t.srcW / 2.0, oy = t.srcH / 2.0 - (t.y + t.h / 2.0);
        char buf[1024];
        std::snprintf(buf, sizeof buf,
                      "    <key>%s</key>\n    <dict>\n"
                      "      <key>frame</key>\n      <string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>offset</key>\n      <string>{%s,%s}</string>\n"
                      "      <key>rotated</key>\n      <%s/>\n"
                      "      <key>sourceColorRect</key>\n      <string>{{%d,%d},{%d,%d}}</string>\n"
                      "      <key>sourceSize</key>\n      <string>{%d,%d}</string>\n    </dict>\n",
                      xmlEscape(t.frame->name).c_str(), p.x, p.y, t.w, t.h, number(ox).c_str(),
                      number(oy).c_str(), p.rotated ? "true" : "false", t.x, t.y, t.w, t.h, t.srcW, t.srcH);
        plist += buf;
    }
    char meta[512];
    std::snprintf(meta, sizeof meta,
                  "  </dict>\n  <key>metadata</key>\n  <dict>\n"
                  "    <key>format</key>\n    <integer>2</integer>\n"
                  "    <key>pixelFormat</key>\n    <string>%s</string>\n"
                  "    <key>size</key>\n    <string>{%u,%u}</string>\n"
                  "    <key>textureFileName</key>\n    <string>%s.pvr.ccz</string>\n"
                  "  </dict>\n</dict>\n</plist>\n",
                  eng::pixelFormatName(format.format), img.width, img.height, xmlEscape(sheet).c_str());
    plist += meta;

    std::ofstream p(dir + "/" + sheet + ".plist", std::ios::binary);
    p << plist;
    std::ofstream t(dir + "/" + sheet + ".pvr.ccz", std::ios::binary);
    t << tex;
    if (!p || !t || tex.empty()) {
        std::fprintf(stderr, "baker: cannot write sheet %s into %s\n", sheet.c_str(), dir.c_str());
        return false;
    }
    return true;
}

}  // namespace baker
