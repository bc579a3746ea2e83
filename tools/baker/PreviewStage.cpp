/*
 * Composes a picture by painting onto one canvas in call order, so later calls cover earlier ones.
 * Placement is settled in sprite, which turns the bottom-left origin into cairo's top-left one and
 * centres the image. A label is first rendered and tinted on a canvas of its own, then handed to
 * sprite; labelRight only shifts the centre. The size pass and the drawing pass walk the glyphs
 * alike and must stay in step, or text is cut off. What dim should not darken has to be drawn
 * after it.
 */
#include "PreviewStage.h"

#include <algorithm>
#include <cmath>

#include "rules/DesignSize.h"

namespace baker {

namespace {
constexpr int kW = rules::kDesignWidth, kH = rules::kDesignHeight;
}

Stage::Stage() : canvas_(kW, kH) {
    cairo_set_source_rgb(canvas_.cr(), 0, 0, 0);
    cairo_paint(canvas_.cr());
}

Size2 Stage::size(cairo_surface_t* image) {
    if (!image) return {};
    return {double(cairo_image_surface_get_width(image)), double(cairo_image_surface_get_height(image))};
}

void Stage::sprite(cairo_surface_t* image, double x, double y, double rotation, double scale) {
    if (!image) return;
    Size2 s = size(image);
    cairo_t* cr = canvas_.cr();
    cairo_save(cr);
    cairo_translate(cr, x, kH - y);
    cairo_rotate(cr, rotation * M_PI / 180);
    cairo_scale(cr, scale, scale);
    // The origin now lies at the target point, so half the size back centres the image and makes
    // rotation and scale act about its middle.
    cairo_set_source_surface(cr, image, -s.w / 2, -s.h / 2);
    cairo_paint(cr);
    cairo_restore(cr);
}

Size2 Stage::labelSize(const BitmapFontData* font, const std::string& text) {
    if (!font || text.empty()) return {};
    double pen = 0, width = 0;
    for (unsigned char c : text) {
        auto it = font->glyphs.find(c);
        if (it == font->glyphs.end()) continue;
        // Counts both the ink and the advance: offset 2, width 20 and advance 18 give 22, where
        // the advance alone would cut the glyph.
        width = std::max(width, pen + it->second.xoffset + it->second.w);
        pen += it->second.xadvance;
        width = std::max(width, pen);
    }
    return {width, double(font->lineHeight)};
}

void Stage::label(const BitmapFontData* font, const std::string& text, int r, int g, int b, double x,
                  double y, double scale) {
    if (!font || text.empty()) return;
    Size2 s = labelSize(font, text);
    int w = int(std::ceil(s.w)), h = int(std::ceil(s.h));
    if (w <= 0 || h <= 0) return;
    // Glyphs into a white label first, then tinted as the engine's label
    // colour multiplies the texture.
    Canvas white(w, h);
    double pen = 0;
    for (unsigned char c : text) {
        auto it = font->glyphs.find(c);
        if (it == font->glyphs.end()) continue;
        const Glyph& gl = it->second;
        cairo_t* cr = white.cr();
        cairo_save(cr);
        cairo_rectangle(cr, pen + gl.xoffset, gl.yoffset, gl.w, gl.h);
        cairo_clip(cr);
        // Shifts the whole font page so that this glyph's cell lands on the clipped rectangle.
        cairo_set_source_surface(cr, font->page, pen + gl.xoffset - gl.x, gl.yoffset - gl.y);
        cairo_paint(cr);
        cairo_restore(cr);
        pen += gl.xadvance;
    }
    cairo_surface_t* ws = white.surface();
    // Cairo must finish its drawing before the pixels are touched directly, and be told of the
    // change afterwards.
    cairo_surface_flush(ws);
    unsigned char* data = cairo_image_surface_get_data(ws);
    int stride = cairo_image_surface_get_stride(ws);
    for (int yy = 0; yy < h; ++yy) {
        auto* row = reinterpret_cast<uint32_t*>(data + yy * stride);
        for (int xx = 0; xx < w; ++xx) {
            uint32_t v = row[xx];
            // Each factor is at most 1, so premultiplied colours stay within alpha: 200 tinted by
            // 128 gives 100.
            uint32_t cr = ((v >> 16) & 0xff) * uint32_t(r) / 255, cg = ((v >> 8) & 0xff) * uint32_t(g) / 255,
                     cb = (v & 0xff) * uint32_t(b) / 255;
            row[xx] = (v & 0xff000000u) | (cr << 16) | (cg << 8) | cb;
        }
    }
    cairo_surface_mark_dirty(ws);
    sprite(ws, x, y, 0, scale);
}

void Stage::labelRight(const BitmapFontData* font, const std::string& text, int r, int g, int b, double x,
                       double y, double scale) {
    label(font, text, r, g, b, x - labelSize(font, text).w * scale / 2, y, scale);
}

void Stage::dim(int alpha) {
    cairo_set_source_rgba(canvas_.cr(), 0, 0, 0, alpha / 255.0);
    cairo_paint(canvas_.cr());
}

}  // namespace baker
