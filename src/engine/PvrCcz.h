#pragma once
// Our ".pvr.ccz" sheet texture container. Little-endian, 24-byte header then
// a zlib stream:
//
//   offset size  field
//   0      4     magic "TVRZ"
//   4      2     version, 1
//   6      2     flags: bit 0 = colours are premultiplied by alpha
//   8      4     width in pixels
//   12     4     height in pixels
//   16     4     byte length of the zlib stream that follows
//   20     4     CRC-32 of the uncompressed pixels
//   24     ...   zlib (RFC 1950) stream of width*height RGBA8888 pixels,
//                rows top to bottom, 4 bytes a pixel in R,G,B,A order
//
// Written by the asset baker, read by the texture cache.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct RgbaImage {
    uint32_t width = 0, height = 0;
    bool premultiplied = false;
    std::vector<uint8_t> pixels;  // width*height*4
};

// Refuses images larger than this on either side (hostile headers).
constexpr uint32_t kMaxTextureSide = 8192;

std::string encodePvrCcz(const RgbaImage& image, int zlibLevel = 9);
// False (with a reason) on any damage: bad magic, sizes, stream or CRC.
bool decodePvrCcz(const std::string& bytes, RgbaImage& out, std::string* error = nullptr);

}  // namespace eng
