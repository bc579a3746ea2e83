#pragma once
// A 480 x 800 picture composed the way the screens place their nodes: design
// coordinates with the origin bottom-left, sprites and labels by their centre,
// rotations clockwise in degrees, labels tinted by their colour.
#include <cairo.h>

#include <string>

#include "Canvas.h"
#include "PreviewAssets.h"

namespace baker {

struct Size2 {
    double w = 0, h = 0;
};

class Stage {
public:
    Stage();
    Canvas& canvas() { return canvas_; }

    // Draws image centred on (x, y); nothing when image is null.
    void sprite(cairo_surface_t* image, double x, double y, double rotation = 0, double scale = 1);
    // The size a label of text would have (before scale).
    static Size2 labelSize(const BitmapFontData* font, const std::string& text);
    // A label centred on (x, y), colour 0-255 components.
    void label(const BitmapFontData* font, const std::string& text, int r, int g, int b, double x, double y,
               double scale = 1);
    // A label whose right edge is at x (the screens' "right edge at").
    void labelRight(const BitmapFontData* font, const std::string& text, int r, int g, int b, double x,
                    double y, double scale = 1);
    // Black over everything, alpha 0-255 (a dialog's dimmer).
    void dim(int alpha);

    static Size2 size(cairo_surface_t* image);

private:
    Canvas canvas_;
};

}  // namespace baker
