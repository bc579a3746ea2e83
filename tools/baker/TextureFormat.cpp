/*
 * Picks the pixel format for a packed texture and returns the pixels as that format will show
 * them. A format that holds the image exactly wins outright. Otherwise one lossy candidate, chosen
 * by whether the image is opaque, is made with an ordered dither and measured against the input.
 * It is kept only if the error is small enough, else the input passes through unchanged.
 */
#include "TextureFormat.h"

#include <algorithm>
#include <cmath>

namespace baker {

namespace {

// The 4x4 Bayer matrix's thresholds, in (0, 1).
double bayer(uint32_t x, uint32_t y) {
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (m[y & 3][x & 3] + 0.5) / 16.0;
}

// v (8 bits) at bits bits, dithered at (x, y), widened back to 8 bits.
// Unbiased, and a value the format holds exactly stays as it is (0 and 255
// among them).
uint8_t dither(uint8_t v, int bits, uint32_t x, uint32_t y) {
    // Adding the threshold before flooring rounds up in proportion to the fraction. For v = 100 at
    // 4 bits, 100 * 15 / 255 is 5.88, so 14 of the 16 cells give 6 and two give 5.
    const int max = (1 << bits) - 1;
    const int q = std::min(max, int(std::floor(v * max / 255.0 + bayer(x, y))));
    return eng::widenChannel(uint32_t(q), bits);
}

eng::RgbaImage quantize(const eng::RgbaImage& in, eng::PixelFormat format) {
    eng::RgbaImage out = in;
    const int bits[3] = {format == eng::PixelFormat::RGB565 ? 5 : 4,
                         format == eng::PixelFormat::RGB565 ? 6 : 4,
                         format == eng::PixelFormat::RGB565 ? 5 : 4};
    for (uint32_t y = 0; y < in.height; ++y)
        for (uint32_t x = 0; x < in.width; ++x) {
            uint8_t* p = &out.pixels[(size_t(y) * in.width + x) * 4];
            // RGB565 stores no alpha, so it becomes 255 here; the caller picks that format only
            // for opaque images.
            uint8_t a = format == eng::PixelFormat::RGB565 ? 255 : dither(p[3], 4, x, y);
            for (int c = 0; c < 3; ++c) {
                uint8_t v = dither(p[c], bits[c], x, y);
                // Premultiplied: no colour above alpha.
                if (in.premultiplied && v > a) v = a;
                p[c] = v;
            }
            p[3] = a;
        }
    return out;
}

double psnr(const eng::RgbaImage& a, const eng::RgbaImage& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < a.pixels.size(); i += 4) {
        // Pixels clear in both images are left out, since empty space between frames would
        // otherwise dilute the error and raise the score.
        if (a.pixels[i + 3] == 0 && b.pixels[i + 3] == 0) continue;
        for (int c = 0; c < 4; ++c) {
            const double d = double(a.pixels[i + c]) - double(b.pixels[i + c]);
            sum += d * d;
        }
        n += 4;
    }
    if (n == 0 || sum == 0) return 99;
    // A mean squared error of about 10.3 gives 38 dB, and about 41 gives 32 dB.
    return 10 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

}  // namespace

TextureFormat chooseTextureFormat(const eng::RgbaImage& img) {
    TextureFormat choice;
    const eng::PixelFormat exact = eng::smallestExactFormat(img);
    if (exact != eng::PixelFormat::RGBA8888) {
        choice.format = exact;
        choice.image = img;
        choice.psnr = 99;
        return choice;
    }
    bool opaque = true;
    for (size_t i = 3; i < img.pixels.size() && opaque; i += 4) opaque = img.pixels[i] == 255;
    const eng::PixelFormat smaller = opaque ? eng::PixelFormat::RGB565 : eng::PixelFormat::RGBA4444;
    eng::RgbaImage q = quantize(img, smaller);
    const double measure = psnr(img, q);
    if (measure >= (opaque ? kMinPsnr565 : kMinPsnr4444)) {
        choice.format = smaller;
        choice.image = std::move(q);
        choice.psnr = measure;
        return choice;
    }
    // The format keeps its RGBA8888 default here.
    choice.image = img;
    choice.psnr = measure;  // what the smaller format would have kept
    return choice;
}

}  // namespace baker
