/*
 * Converts a copy of a texture's RGBA bytes between straight and premultiplied alpha, and tests
 * images for full opacity.
 */
#include "render/TexturePixels.h"

#include <algorithm>

#include "engine/Texture2D.h"

namespace render {

std::vector<uint8_t> rgbaPixels(const eng::Texture2D& tex, bool premultiplied) {
    std::vector<uint8_t> out = tex.getPixels();
    const bool srcPremultiplied = tex.hasPremultipliedAlpha();
    if (premultiplied == srcPremultiplied) return out;
    for (size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned r = out[i], g = out[i + 1], b = out[i + 2], a = out[i + 3];
        if (premultiplied) {
            r = mul255(r, a), g = mul255(g, a), b = mul255(b, a);
        } else if (a == 0) {
            // Alpha 0 has no colour to recover and would divide by zero below.
            r = g = b = 0;
        } else if (a < 255) {
            // Adding a / 2 rounds to nearest: r 64 at a 128 gives (16320 + 64) / 128 = 128. The
            // cap catches colours above their alpha.
            r = std::min(255u, (r * 255 + a / 2) / a);
            g = std::min(255u, (g * 255 + a / 2) / a);
            b = std::min(255u, (b * 255 + a / 2) / a);
        }
        out[i] = uint8_t(r), out[i + 1] = uint8_t(g), out[i + 2] = uint8_t(b);
    }
    return out;
}

bool allOpaque(const std::vector<uint8_t>& rgba) {
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] != 255) return false;
    }
    return true;
}

}  // namespace render
