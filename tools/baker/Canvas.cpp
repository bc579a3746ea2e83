/*
 * Draws shapes, text, pictures and pixel effects on one Cairo image surface and saves it as a PNG.
 * The shape methods add to the context's current path; the fill and stroke methods paint that path
 * and clear it unless asked to keep it, so a leftover path would join the next shape. Effects such
 * as blur and tint bypass the path and rewrite the stored pixels through Pixels. Colours are
 * passed in with straight alpha, while stored pixels have their colour multiplied by alpha, a rule
 * that each effect has to keep.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <vector>

#include "Fonts.h"
#include "TextureFormat.h"
#include "engine/PngImage.h"

namespace baker {

// r, g and b run from 0 to 255, but a is already on the 0 to 1 scale.
Rgb rgb(int r, int g, int b, double a) {
    return {r / 255.0, g / 255.0, b / 255.0, a};
}

// t = 0 gives x and t = 1 gives y, without clamping. Alpha is blended too, which is why lighter
// and darker pass c.a along.
Rgb mix(const Rgb& x, const Rgb& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
Rgb lighter(const Rgb& c, double t) {
    return mix(c, Rgb{1, 1, 1, c.a}, t);
}
Rgb darker(const Rgb& c, double t) {
    return mix(c, Rgb{0, 0, 0, c.a}, t);
}
Rgb grey(const Rgb& c) {
    double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
    return {l, l, l, c.a};
}

// A new ARGB32 surface starts fully transparent, so areas left undrawn stay see-through.
Canvas::Canvas(int width, int height) : w_(width), h_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::setSource(const Rgb& c) {
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
}

// r is limited to half the shorter side, so a large r gives a pill. cairo_arc draws a line from
// the current point to its start, which makes the straight sides; the new sub-path prevents such a
// line from an earlier shape.
void Canvas::roundRect(double x, double y, double w, double h, double r) {
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr_);
}

// The scaling applies only while the path is built; restoring before any painting keeps a later
// stroke evenly thick. rx and ry must not be zero, since Cairo rejects a matrix it can't invert.
void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr_);
}

// Starts at the top and alternates between the two radii: 8 points make 16 corners, 22.5 degrees
// apart.
void Canvas::star(double cx, double cy, double outer, double inner, int points) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        double a = -M_PI / 2 + i * M_PI / points;
        double r = (i % 2 == 0) ? outer : inner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr_, x, y);
        else
            cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Canvas::fill(const Rgb& c) {
    setSource(c);
    cairo_fill(cr_);
}
void Canvas::fillKeep(const Rgb& c) {
    setSource(c);
    cairo_fill_preserve(cr_);
}
void Canvas::stroke(const Rgb& c, double width) {
    setSource(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}
void Canvas::strokeKeep(const Rgb& c, double width) {
    setSource(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke_preserve(cr_);
}

void Canvas::fillVertical(double y0, double y1, const Rgb& top, const Rgb& bottom, bool keep) {
    // With the halfway colour as its middle stop, the three-stop gradient becomes an even blend of
    // two colours.
    fillVertical3(y0, y1, top, mix(top, bottom, 0.5), bottom, keep);
}

// y0 and y1 position the gradient, not the shape: parts of the path beyond them take the nearest
// end colour.
void Canvas::fillVertical3(double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom,
                           bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 0.5, mid.r, mid.g, mid.b, mid.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (keep)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    // The context holds its own reference to the pattern, so this one can be released.
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(double cx, double cy, double r, const Rgb& inner, const Rgb& outer, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    if (keep)
        cairo_fill_preserve(cr_);
    else
        cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// A pressed slab moves down 2 pixels, loses its shadow and darkens. The rim is h - 2 high, so the
// shifted one still ends at y + h. A raised slab's shadow ends at y + h + 1, so the caller needs a
// spare pixel below.
void Canvas::slab(double x, double y, double w, double h, double r, const Rgb& base, const Rgb& rim,
                  bool pressed) {
    double off = pressed ? 2 : 0;
    // Drop shadow.
    if (!pressed) {
        roundRect(x + 1, y + 3, w - 2, h - 2, r);
        fill(Rgb{0, 0, 0, 0.35});
    }
    roundRect(x, y + off, w, h - 2, r);
    fillVertical(y + off, y + off + h, rim, darker(rim, 0.45), true);
    // The rim fill kept its path; without this the body would be painted over the rim as well.
    cairo_new_path(cr_);
    // A 148 x 56 slab gets a rim 3.92 wide; the minimum of 2 applies when the shorter side is
    // below about 29.
    double b = std::max(2.0, std::min(w, h) * 0.07);
    Rgb body = pressed ? darker(base, 0.2) : base;
    roundRect(x + b, y + off + b, w - 2 * b, h - 2 - 2 * b, std::max(1.0, r - b));
    fillVertical3(y + off + b, y + off + h - b, lighter(body, 0.35), body, darker(body, 0.3));
    // Gloss on the upper half.
    roundRect(x + b * 1.6, y + off + b * 1.4, w - 3.2 * b, (h - 2 * b) * 0.42, std::max(1.0, r - b * 1.5));
    fillVertical(y + off + b, y + off + h * 0.5, Rgb{1, 1, 1, pressed ? 0.18 : 0.45}, Rgb{1, 1, 1, 0.03});
}

// Lights the area the opposite way to a slab, dark above and light below, so that it looks sunken.
// The border lies 2 pixels outside the given rectangle.
void Canvas::inset(double x, double y, double w, double h, double r, const Rgb& inside) {
    roundRect(x - 2, y - 2, w + 4, h + 4, r + 2);
    fillVertical(y - 2, y + h + 2, Rgb{0, 0, 0, 0.55}, Rgb{1, 1, 1, 0.35});
    roundRect(x, y, w, h, r);
    fillVertical3(y, y + h, darker(inside, 0.5), inside, darker(inside, 0.25));
    roundRect(x + 2, y + 2, w - 4, h * 0.35, std::max(1.0, r - 2));
    fill(Rgb{0, 0, 0, 0.18});
}

// The colour is constant and just its alpha falls, to 45% of c.a at 0.45 of the radius and to 0 at
// the edge. The arc opens no new sub-path, so the current path should be empty.
void Canvas::glow(double cx, double cy, double radius, const Rgb& c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, radius);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.45, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr_, p);
    cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// Returns the advance, not the inked width, and leaves outline and shadow out of account.
double Canvas::textWidth(const std::string& utf8, const TextStyle& style) {
    cairo_save(cr_);
    cairo_set_font_face(cr_, fontFace(style.font));
    cairo_set_font_size(cr_, style.size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    cairo_restore(cr_);
    return ext.x_advance;
}

// Centres the text on cx, cy and returns its advance at the size finally used, which may be
// smaller than style.size.
double Canvas::text(const std::string& utf8, double cx, double cy, const TextStyle& style) {
    TextStyle s = style;
    if (s.maxWidth > 0) {
        double w = textWidth(utf8, s);
        // Text 200 wide at size 40 with a limit of 150 is drawn at size 30.
        if (w > s.maxWidth) s.size *= s.maxWidth / w;
    }
    cairo_save(cr_);
    cairo_set_font_face(cr_, fontFace(s.font));
    cairo_set_font_size(cr_, s.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, utf8.c_str(), &ext);
    double x = cx - ext.x_advance / 2;
    // Uses the font's heights, not the string's, so labels with and without descenders share a
    // baseline. With ascent 30, descent 10 and cy 50 the baseline is 60 and the line spans 30 to
    // 70.
    double y = cy + (fe.ascent - fe.descent) / 2;
    if (s.shadow > 0) {
        cairo_move_to(cr_, x + s.shadow, y + s.shadow);
        cairo_text_path(cr_, utf8.c_str());
        if (s.outlineWidth > 0) {
            cairo_set_line_width(cr_, s.outlineWidth * 2);
            cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
            setSource(Rgb{0, 0, 0, 0.45});
            cairo_stroke_preserve(cr_);
        }
        setSource(Rgb{0, 0, 0, 0.45});
        cairo_fill(cr_);
    }
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, utf8.c_str());
    // The outline goes first because the fill then covers the inner half of the doubled stroke,
    // leaving outlineWidth visible outside the letters.
    if (s.outlineWidth > 0) {
        cairo_set_line_width(cr_, s.outlineWidth * 2);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        setSource(s.outline);
        cairo_stroke_preserve(cr_);
    }
    // The bottom colour is reached at the baseline, and descenders below it keep that colour.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y - fe.ascent * 0.8, 0, y);
    cairo_pattern_add_color_stop_rgba(p, 0, s.top.r, s.top.g, s.top.b, s.top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, s.bottom.r, s.bottom.g, s.bottom.b, s.bottom.a);
    cairo_set_source(cr_, p);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
    return ext.x_advance;
}

// Scales the longer side to size, so a 136 x 128 bitmap at size 34 becomes 34 x 32. False means
// there was no bitmap and nothing was drawn.
bool Canvas::emoji(uint32_t codepoint, double cx, double cy, double size) {
    cairo_surface_t* bm = emojiBitmap(codepoint);
    if (!bm) return false;
    double bw = cairo_image_surface_get_width(bm), bh = cairo_image_surface_get_height(bm);
    double scale = size / std::max(bw, bh);
    cairo_save(cr_);
    cairo_translate(cr_, cx - bw * scale / 2, cy - bh * scale / 2);
    cairo_scale(cr_, scale, scale);
    cairo_set_source_surface(cr_, bm, 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BEST);
    cairo_paint(cr_);
    cairo_restore(cr_);
    return true;
}

namespace {

// Runs f over each channel of each pixel of the premultiplied surface data.
struct Pixels {
    // The flush completes pending drawing before the bytes are accessed directly.
    explicit Pixels(cairo_surface_t* s) : s_(s) {
        cairo_surface_flush(s);
        data = cairo_image_surface_get_data(s);
        stride = cairo_image_surface_get_stride(s);
        w = cairo_image_surface_get_width(s);
        h = cairo_image_surface_get_height(s);
    }
    // Cairo must learn that the bytes changed, so this object has to be gone before the canvas is
    // drawn on again.
    ~Pixels() { cairo_surface_mark_dirty(s_); }
    // stride counts bytes and may exceed w * 4, so the offset is added before the cast. Each value
    // holds alpha in its top byte, then red, green and blue.
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(data + y * stride); }
    cairo_surface_t* s_;
    unsigned char* data;
    int stride, w, h;
};

// Running sums make the cost independent of radius. Positions outside the line count as zero
// because the divisor stays fixed: {9, 9, 9} with radius 1 becomes {6, 9, 6}, so edges fade.
void boxPass(std::vector<double>& line, int radius) {
    int n = static_cast<int>(line.size());
    std::vector<double> prefix(n + 1, 0.0);
    for (int i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + line[i];
    for (int i = 0; i < n; ++i) {
        int a = std::max(0, i - radius), b = std::min(n, i + radius + 1);
        line[i] = (prefix[b] - prefix[a]) / (2 * radius + 1);
    }
}

// Blurs one row or column at a time. Channels stay doubles through the passes, so rounding happens
// once, and averaging premultiplied values keeps the colour of transparent pixels from bleeding
// in.
void blurAxis(cairo_surface_t* s, int radius, bool vertical, int passes) {
    Pixels px(s);
    int len = vertical ? px.h : px.w, lines = vertical ? px.w : px.h;
    std::vector<double> ch[4];
    for (auto& c : ch) c.resize(len);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < len; ++i) {
            uint32_t v = vertical ? px.row(i)[l] : px.row(l)[i];
            for (int c = 0; c < 4; ++c) ch[c][i] = (v >> (c * 8)) & 0xff;
        }
        for (int p = 0; p < passes; ++p)
            for (auto& c : ch) boxPass(c, radius);
        for (int i = 0; i < len; ++i) {
            uint32_t v = 0;
            for (int c = 0; c < 4; ++c) {
                long q = std::lround(ch[c][i]);
                v |= uint32_t(std::clamp(q, 0L, 255L)) << (c * 8);
            }
            // Keep premultiplication valid after rounding.
            uint32_t a = v >> 24;
            for (int c = 0; c < 3; ++c) {
                uint32_t comp = (v >> (c * 8)) & 0xff;
                if (comp > a) v = (v & ~(0xffu << (c * 8))) | (a << (c * 8));
            }
            if (vertical)
                px.row(i)[l] = v;
            else
                px.row(l)[i] = v;
        }
    }
}

}  // namespace

// Two box passes give a triangular falloff that reaches 2 * radius rows; columns don't mix.
void Canvas::blurVertical(int radius) {
    blurAxis(surface_, radius, true, 2);
}

// Three box passes along each axis come close to a Gaussian blur and reach 3 * radius pixels.
void Canvas::blur(int radius) {
    blurAxis(surface_, radius, false, 3);
    blurAxis(surface_, radius, true, 3);
}

// White at alpha a is stored as a, so each channel moves towards a rather than 255: with a = 200,
// a channel of 100 and amount 0.5 give 150. Transparent pixels stay empty.
void Canvas::brighten(double amount) {
    Pixels px(surface_);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            uint32_t v = px.row(y)[x];
            uint32_t a = v >> 24, out = a << 24;
            for (int c = 0; c < 3; ++c) {
                double comp = (v >> (c * 8)) & 0xff;
                comp = comp + (a - comp) * amount;
                out |= uint32_t(std::lround(std::min<double>(comp, a))) << (c * 8);
            }
            px.row(y)[x] = out;
        }
}

// Amount 0 changes nothing and 1 gives full grey. A pixel with red 100 and no green or blue has l
// = 30, so amount 0.5 makes it 65, 15, 15.
void Canvas::desaturate(double amount) {
    Pixels px(surface_);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            uint32_t v = px.row(y)[x];
            double b = v & 0xff, g = (v >> 8) & 0xff, r = (v >> 16) & 0xff;
            double l = 0.3 * r + 0.59 * g + 0.11 * b;
            auto m = [&](double c) { return uint32_t(std::lround(c + (l - c) * amount)); };
            px.row(y)[x] = (v & 0xff000000u) | (m(r) << 16) | (m(g) << 8) | m(b);
        }
}

// Colour has to shrink along with alpha in premultiplied pixels. factor must lie within 0 to 1,
// since a channel above 255 would spill into its neighbour's bits.
void Canvas::multiplyAlpha(double factor) {
    Pixels px(surface_);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            uint32_t v = px.row(y)[x], out = 0;
            for (int c = 0; c < 4; ++c)
                out |= uint32_t(std::lround(((v >> (c * 8)) & 0xff) * factor)) << (c * 8);
            px.row(y)[x] = out;
        }
}

// Replaces the colour but keeps each pixel's alpha; c.a is ignored. With alpha 128, a component of
// 0.5 is stored as 64.
void Canvas::tint(const Rgb& c) {
    Pixels px(surface_);
    for (int y = 0; y < px.h; ++y)
        for (int x = 0; x < px.w; ++x) {
            uint32_t a = px.row(y)[x] >> 24;
            auto ch = [&](double v) { return uint32_t(std::lround(v * a)); };
            px.row(y)[x] = (a << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
        }
}

void Canvas::drawCanvas(const Canvas& other, double x, double y, double alpha) {
    cairo_save(cr_);
    cairo_set_source_surface(cr_, other.surface(), x, y);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

bool Canvas::writeTexturePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    eng::RgbaImage img;
    img.width = uint32_t(width());
    img.height = uint32_t(height());
    img.pixels.resize(size_t(img.width) * img.height * 4);
    for (uint32_t y = 0; y < img.height; ++y)
        for (uint32_t x = 0; x < img.width; ++x) {
            const uint32_t v = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x];
            const uint32_t a = v >> 24;
            uint8_t* d = &img.pixels[(size_t(y) * img.width + x) * 4];
            // Cairo's pixels are premultiplied; a PNG's are straight.
            for (int c = 0; c < 3; ++c) {
                const uint32_t pre = (v >> (16 - 8 * c)) & 0xff;
                // Divides alpha back out with rounding: pre = 64 at a = 128 gives (16320 + 64) /
                // 128 = 128. Fully transparent pixels become black, which also avoids dividing by
                // zero.
                d[c] = a ? uint8_t(std::min<uint32_t>(255, (pre * 255 + a / 2) / a)) : 0;
            }
            d[3] = uint8_t(a);
        }
    const TextureFormat format = chooseTextureFormat(img);
    std::ofstream out(path, std::ios::binary);
    // The image encoded is the one chooseTextureFormat returned, not img itself.
    out << eng::encodePng(format.image);
    return bool(out);
}

// Lets Cairo write the surface directly, without the texture format step.
bool Canvas::writePng(const std::string& path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace baker
