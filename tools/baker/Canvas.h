#pragma once
// A cairo image surface with the drawing helpers the art is made of: rounded
// shapes, gradients, bevels, glows, outlined text and colour emoji. All pixels
// are premultiplied ARGB32, as cairo keeps them.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace baker {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};
// 0-255 components.
Rgb rgb(int r, int g, int b, double a = 1.0);
Rgb mix(const Rgb& x, const Rgb& y, double t);
Rgb lighter(const Rgb& c, double t);  // towards white
Rgb darker(const Rgb& c, double t);   // towards black
Rgb grey(const Rgb& c);               // same luminance, no colour

enum class FontKind { SansBold, Sans, SerifBold, CondensedBold };

struct TextStyle {
    double size = 24;
    FontKind font = FontKind::SansBold;
    Rgb top = rgb(255, 255, 255), bottom = rgb(255, 255, 255);
    Rgb outline = rgb(0, 0, 0);
    double outlineWidth = 0;  // 0: none
    double shadow = 0;        // drop shadow offset, 0: none
    double maxWidth = 0;      // shrink to fit when > 0
};

class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return w_; }
    int height() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }

    // Paths (y grows downwards, as in cairo).
    void roundRect(double x, double y, double w, double h, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    void star(double cx, double cy, double outer, double inner, int points);

    void fill(const Rgb& c);
    void fillKeep(const Rgb& c);
    void stroke(const Rgb& c, double width);
    void strokeKeep(const Rgb& c, double width);
    // Vertical gradient over [y0, y1] for the current path, kept or consumed.
    void fillVertical(double y0, double y1, const Rgb& top, const Rgb& bottom, bool keep = false);
    void fillVertical3(double y0, double y1, const Rgb& top, const Rgb& mid, const Rgb& bottom,
                       bool keep = false);
    void fillRadial(double cx, double cy, double r, const Rgb& inner, const Rgb& outer, bool keep = false);

    // A glossy raised slab: gradient body, dark rim, light top bevel, gloss.
    void slab(double x, double y, double w, double h, double r, const Rgb& base, const Rgb& rim,
              bool pressed = false);
    // A sunken box (meters, windows): dark inside, light lower lip.
    void inset(double x, double y, double w, double h, double r, const Rgb& inside);
    // Soft round glow of colour c fading out at radius.
    void glow(double cx, double cy, double radius, const Rgb& c);

    // Text centred on (cx, cy); returns the width drawn.
    double text(const std::string& utf8, double cx, double cy, const TextStyle& style);
    double textWidth(const std::string& utf8, const TextStyle& style);
    // Colour emoji (one code point) fitted into a size x size box centred on
    // (cx, cy). False when the emoji font or the glyph is missing.
    bool emoji(uint32_t codepoint, double cx, double cy, double size);

    // Pixel passes over the whole surface.
    void blurVertical(int radius);      // motion blur
    void blur(int radius);              // box blur, three passes
    void brighten(double amount);       // towards white, keeps alpha
    void desaturate(double amount);     // towards grey
    void multiplyAlpha(double factor);  // fade
    void tint(const Rgb& c);            // every pixel to colour c, alpha kept
    void drawCanvas(const Canvas& other, double x, double y, double alpha = 1.0);

    // Writes a PNG (cairo unpremultiplies). False on failure.
    bool writePng(const std::string& path) const;
    // The same as a game texture: straight alpha, in the smallest pixel
    // format that keeps it looking the same (TextureFormat.h), so the game
    // keeps it in that many bytes.
    bool writeTexturePng(const std::string& path) const;

private:
    void setSource(const Rgb& c);
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace baker
