#pragma once
// The smallest pixel format a sheet's texture keeps looking the same in:
// A8 when it is a white mask (exact), RGB565 when it is opaque, RGBA4444
// otherwise, each quantized with an ordered (4x4 Bayer) dither; a format is
// taken when the quantized texture stays within a colour difference of the
// original (PSNR over its visible pixels), else the texture stays RGBA8888.
#include "engine/PackedPixels.h"
#include "engine/RgbaImage.h"

namespace baker {

struct TextureFormat {
    eng::PixelFormat format = eng::PixelFormat::RGBA8888;
    eng::RgbaImage image;  // the pixels in that format, widened (exact in it)
    double psnr = 0;       // dB against the original's visible pixels; 99 when equal
};

// Least PSNR a quantized texture must keep to be taken in that format.
constexpr double kMinPsnr565 = 38.0;
constexpr double kMinPsnr4444 = 32.0;

TextureFormat chooseTextureFormat(const eng::RgbaImage& premultiplied);

}  // namespace baker
