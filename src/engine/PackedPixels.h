#pragma once
// Texture pixels in fewer bytes: a texture whose RGBA8888 pixels are exactly
// what a 16- or 8-bit format widens to (as the PVR decoder widens them:
// v * 255 / max, rounded) is kept in that format, and widened again when a
// backend asks for its pixels. Nothing is lost either way.
//
//   RGBA4444  2 bytes: r4 g4 b4 a4, r in the high bits of a little-endian word
//   RGB565    2 bytes: r5 g6 b5, alpha 255
//   A8        1 byte:  alpha; the colour is white in the image's alpha form
//             (premultiplied: r = g = b = a; straight: 255)
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/RgbaImage.h"

namespace eng {

enum class PixelFormat { RGBA8888, RGBA4444, RGB565, A8 };

size_t bytesPerPixel(PixelFormat format);
const char* pixelFormatName(PixelFormat format);

// The smallest format that holds every pixel of image exactly.
PixelFormat smallestExactFormat(const RgbaImage& image);
// image's pixels in format, which must hold them exactly (smallestExactFormat).
std::vector<uint8_t> packPixels(const RgbaImage& image, PixelFormat format);
// R,G,B,A bytes of count packed pixels.
std::vector<uint8_t> widenPixels(const std::vector<uint8_t>& packed, PixelFormat format, size_t count,
                                 bool premultiplied);

// The channel value of bits bits nearest to an 8-bit one, and back.
inline uint32_t narrowChannel(uint32_t value8, int bits) {
    const uint32_t max = (1u << bits) - 1;
    return (value8 * max + 127) / 255;
}
inline uint8_t widenChannel(uint32_t value, int bits) {
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((value * 255 + max / 2) / max);
}

}  // namespace eng
