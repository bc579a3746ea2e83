#pragma once
// PVR texture images, the uncompressed pixel formats sheet packers export,
// in both header versions. All fields little-endian.
//
// Current header (version 3), 52 bytes, then metadata, then pixels:
//   0   u32  version 0x03525650 ("PVR" 3)
//   4   u32  flags: 0x02 = colours premultiplied by alpha
//   8   u64  pixel format. High half 0: a format id (0-5 PVRTC, 6 ETC1, 7-15
//            DXT/BC, 22-26 ETC2/EAC, 27+ ASTC: all compressed). Otherwise the
//            low 4 bytes name the channels in order ('r','g','b','a','l',
//            'i', 0 for none) and the high 4 bytes give their bit counts
//            ("rgba" 8888, "rgba" 4444, "rgba" 5551, "rgb" 565, "a" 8,
//            "la" 88, ...).
//   16  u32  colour space (linear or sRGB; both read the same here)
//   20  u32  channel type: 0/2 unsigned byte (normalised or not), 4/6
//            unsigned short (packed 16-bit formats)
//   24  u32  height    28 u32 width    32 u32 depth
//   36  u32  surfaces  40 u32 faces    44 u32 MIP-map levels
//   48  u32  metadata byte count; the metadata follows the header
// Legacy header (version 2), 52 bytes, then pixels:
//   0  u32 header size (52)   4 u32 height   8 u32 width   12 u32 MIP maps
//   16 u32 flags: low byte the pixel type (0x10 RGBA4444, 0x11 RGBA5551,
//          0x12 RGBA8888, 0x13 RGB565, 0x15 RGB888, 0x16 I8, 0x17 AI88,
//          0x1A BGRA8888, 0x1B A8; 0x18/0x19 PVRTC and 0x20-0x24 DXT are
//          compressed); 0x200 twiddled, 0x10000 stored upside down
//   20 u32 data size   24 u32 bits per pixel   28-40 u32 R,G,B,A bit masks
//   44 u32 tag "PVR!"  48 u32 surfaces
//
// Pixels: rows top to bottom. Channels of 8 bits each are bytes in channel
// order; smaller ones are packed into one little-endian 16- or 32-bit word,
// the first channel in its highest bits. Only the first image (top MIP
// level, first surface, face and slice) is read.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/PackedPixels.h"
#include "engine/RgbaImage.h"

namespace eng {

// True when bytes start like a PVR image of either version.
bool isPvrImage(const std::string& bytes);
bool isPvrImage(const std::vector<uint8_t>& bytes);

// Decodes to RGBA8888. The result is premultiplied when the header's flag
// says so; otherwise (legacy header, or flag clear) premultipliedByDefault
// decides, which is what the application declares for its PVR images. A8
// becomes white with that alpha, luminance becomes grey. False, with the
// reason, on anything else: unknown or compressed formats, twiddled data,
// sizes of 0 or over kMaxTextureSide, truncated data. out is untouched then.
bool decodePvrImage(const std::string& bytes, RgbaImage& out, bool premultipliedByDefault,
                    std::string* error = nullptr);
// The same from a buffer it may take over: an RGBA8888 image keeps these
// bytes as its pixels instead of copying them. bytes is unspecified after.
bool decodePvrImage(std::vector<uint8_t>&& bytes, RgbaImage& out, bool premultipliedByDefault,
                    std::string* error = nullptr);

// A current-version PVR of the image in RGBA8888, flag 0x02 set when the
// image is premultiplied; "" when the image is empty or inconsistent.
std::string encodePvrImage(const RgbaImage& image);
// The same in format, whose channels must hold the image's exactly
// (PackedPixels.h: smallestExactFormat); "" when they do not.
std::string encodePvrImage(const RgbaImage& image, PixelFormat format);

}  // namespace eng
