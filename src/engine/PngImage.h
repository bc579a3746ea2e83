#pragma once
// PNG files in and out of the RGBA8888 image the textures keep (libpng).
// Decoded pixels have straight (not premultiplied) alpha.
#include <string>

#include "engine/RgbaImage.h"

namespace eng {

// False (with a reason) when the bytes are no readable PNG or the image is
// larger than kMaxTextureSide on either side; out is left untouched then.
bool decodePng(const std::string& bytes, RgbaImage& out, std::string* error = nullptr);

// An 8-bit RGBA PNG of the image; "" when the image is empty or inconsistent.
std::string encodePng(const RgbaImage& image);

}  // namespace eng
