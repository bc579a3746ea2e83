/*
 * Renders printable ASCII glyphs with Cairo onto small canvases, packs those into one page image
 * and writes the page with a text description of where each glyph sits. A throwaway canvas
 * supplies the measurements first, since a glyph's image can't be sized before its extents are
 * known. Metrics, drawing and description share one padding value, which keeps offsets and pixels
 * in step. The page is written before the description, so a failed page leaves no new description
 * behind.
 */
#include "BitmapFont.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "Fonts.h"

namespace baker {
namespace {

// xoff and yoff place the image relative to the pen and the top of the line; x and y are its
// corner in the page. A glyph without ink keeps a null image and zero sizes.
struct Glyph {
    int code;
    int w = 0, h = 0, xoff = 0, yoff = 0, advance = 0;
    int x = 0, y = 0;
    std::unique_ptr<Canvas> image;
};

}  // namespace

bool bakeBitmapFont(const std::string& dir, const std::string& name, double size, bool letters) {
    const double outline = std::max(1.5, size * 0.08), shadow = std::max(1.0, size * 0.06);
    // Room for outline and shadow on each side: at size 30 they are 2.4 and 1.8, so pad is 5 + 1 =
    // 6.
    const int pad = int(std::ceil(outline + shadow)) + 1;
    FontKind kind = letters ? FontKind::SansBold : FontKind::CondensedBold;

    Canvas probe(8, 8);
    cairo_t* pc = probe.cr();
    cairo_set_font_face(pc, fontFace(kind));
    cairo_set_font_size(pc, size);
    cairo_font_extents_t fe;
    cairo_font_extents(pc, &fe);
    int base = int(std::ceil(fe.ascent)) + pad;
    int lineHeight = int(std::ceil(fe.ascent + fe.descent)) + 2 * pad;

    std::vector<Glyph> glyphs;
    for (int code = 32; code < 127; ++code) {
        char s[2] = {char(code), 0};
        cairo_text_extents_t ext;
        cairo_text_extents(pc, s, &ext);
        Glyph g;
        g.code = code;
        g.advance = int(std::lround(ext.x_advance + outline * 0.8));
        // A space has no ink but still needs its advance, so it gets an entry without an image.
        if (ext.width <= 0 || ext.height <= 0) {
            glyphs.push_back(std::move(g));
            continue;
        }
        int x0 = int(std::floor(ext.x_bearing)), y0 = int(std::floor(ext.y_bearing));
        g.w = int(std::ceil(ext.x_bearing + ext.width)) - x0 + 2 * pad;
        g.h = int(std::ceil(ext.y_bearing + ext.height)) - y0 + 2 * pad;
        g.xoff = x0 - pad;
        // The baseline inside the image is at row pad - y0, so yoff plus that row comes to base
        // for each glyph.
        g.yoff = base + y0 - pad;
        g.image = std::make_unique<Canvas>(g.w, g.h);
        cairo_t* cr = g.image->cr();
        double ox = pad - x0, oy = pad - y0;  // baseline origin inside the glyph image
        cairo_set_font_face(cr, fontFace(kind));
        cairo_set_font_size(cr, size);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // Shadow, outline, then a white-to-silver fill with a bright top band;
        // labels tint it with their colour.
        cairo_move_to(cr, ox + shadow, oy + shadow);
        cairo_text_path(cr, s);
        // Half of a centred stroke falls inside the letter, hence twice the outline width.
        g.image->strokeKeep(Rgb{0, 0, 0, 0.5}, outline * 2);
        g.image->fill(Rgb{0, 0, 0, 0.5});
        cairo_move_to(cr, ox, oy);
        cairo_text_path(cr, s);
        g.image->strokeKeep(rgb(40, 24, 8), outline * 2);
        g.image->fillVertical3(oy - fe.ascent * 0.75, oy, rgb(255, 255, 255), rgb(235, 235, 235),
                               rgb(190, 190, 190));
        glyphs.push_back(std::move(g));
    }

    // Shelf-pack the glyphs into one page.
    int pageW = size > 20 ? 512 : 256, x = 1, y = 1, shelf = 0;
    // These point into glyphs, which must not grow from here on.
    std::vector<Glyph*> order;
    for (auto& g : glyphs)
        if (g.image) order.push_back(&g);
    // Tallest first wastes less height per shelf; the stable sort leaves equal heights in code
    // order.
    std::stable_sort(order.begin(), order.end(), [](const Glyph* a, const Glyph* b) { return a->h > b->h; });
    for (Glyph* g : order) {
        if (x + g->w + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        g->x = x;
        g->y = y;
        x += g->w + 1;
        shelf = std::max(shelf, g->h);
    }
    int pageH = y + shelf + 1;
    Canvas page(pageW, pageH);
    for (Glyph* g : order) page.drawCanvas(*g->image, g->x, g->y);
    std::string pngName = name + ".png";
    if (!page.writeTexturePng(dir + "/" + pngName)) {
        std::fprintf(stderr, "baker: cannot write %s/%s\n", dir.c_str(), pngName.c_str());
        return false;
    }

    std::string fnt;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "info face=\"DejaVu Sans\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=0\n",
                  int(size));
    fnt += buf;
    std::snprintf(buf, sizeof buf, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n",
                  lineHeight, base, pageW, pageH);
    fnt += buf;
    fnt += "page id=0 file=\"" + pngName + "\"\n";
    fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
    for (const auto& g : glyphs) {
        std::snprintf(buf, sizeof buf,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 "
                      "chnl=15\n",
                      g.code, g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.advance);
        fnt += buf;
    }
    std::ofstream out(dir + "/" + name + ".fnt", std::ios::binary);
    out << fnt;
    if (!out) {
        std::fprintf(stderr, "baker: cannot write %s/%s.fnt\n", dir.c_str(), name.c_str());
        return false;
    }
    return true;
}

}  // namespace baker
