#pragma once
// Decoded pixels: 8-bit R,G,B,A, rows top to bottom (a texture keeps them in
// the smallest format that holds them exactly: PackedPixels.h).
#include <cstdint>
#include <vector>

namespace eng {

struct RgbaImage {
    uint32_t width = 0, height = 0;
    // Colours already multiplied by alpha (as sheet textures usually are).
    bool premultiplied = false;
    std::vector<uint8_t> pixels;  // width*height*4
};

// Decoders refuse images larger than this on either side (hostile headers).
constexpr uint32_t kMaxTextureSide = 8192;

}  // namespace eng
