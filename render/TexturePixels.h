#pragma once
// A texture's pixels in the alpha form a backend blends: premultiplied for
// pipelines that blend (one, one minus source alpha), straight for those that
// only know straight alpha (SDL's software renderer). Both give one picture.
#include <cstdint>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Texture2D;
}

namespace render {

// R,G,B,A bytes, rows top to bottom, in the asked alpha form.
std::vector<uint8_t> rgbaPixels(const eng::Texture2D& tex, bool premultiplied);
// True when every pixel's alpha is 255 (such images need no blending).
bool allOpaque(const std::vector<uint8_t>& rgba);

// a * b / 255, rounded.
inline uint8_t mul255(unsigned a, unsigned b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}
// A quad's tint as the vertices carry it: its colour times its opacity when
// the pipeline blends premultiplied colours.
inline eng::Color4B vertexColor(eng::Color4B c, bool premultiplied) {
    if (!premultiplied) return c;
    return eng::Color4B(mul255(c.r, c.a), mul255(c.g, c.a), mul255(c.b, c.a), c.a);
}

}  // namespace render
