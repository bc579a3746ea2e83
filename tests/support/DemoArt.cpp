/*
 * Paints RGBA images in memory, four bytes per pixel and row by row, then turns each into a
 * texture and adds it to the shared cache under the caller's key.
 */
#include "DemoArt.h"

#include <cmath>

#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace desktop {

namespace {

eng::Texture2D* cache(const std::string& key, eng::RgbaImage image) {
    eng::Texture2D* tex = eng::Texture2D::createWithImage(std::move(image), key);
    eng::TextureCache::instance().addTexture(key, tex);
    return tex;
}

}  // namespace

eng::Texture2D* makeSolidTexture(const std::string& key, int w, int h, eng::Color4B color) {
    eng::RgbaImage img;
    img.width = uint32_t(w);
    img.height = uint32_t(h);
    img.pixels.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < img.pixels.size(); i += 4) {
        img.pixels[i] = color.r;
        img.pixels[i + 1] = color.g;
        img.pixels[i + 2] = color.b;
        img.pixels[i + 3] = color.a;
    }
    return cache(key, std::move(img));
}

eng::Texture2D* makeDiscTexture(const std::string& key, int size, eng::Color3B color) {
    eng::RgbaImage img;
    img.width = img.height = uint32_t(size);
    img.pixels.resize(size_t(size) * size_t(size) * 4);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from the pixel's centre, hence the 0.5. For size 4, r is 2: corner pixel
            // (0,0) lies 2.12 away and gets alpha 0, (1,0) lies 1.58 away and gets about 0.42, and
            // (1,1) is fully opaque.
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            uint8_t* p = &img.pixels[(size_t(y) * size_t(size) + size_t(x)) * 4];
            float a = std::fmin(1.0f, std::fmax(0.0f, r - d));  // soft edge
            // The rim is the outer 22% of the radius, each channel moved halfway to white: 55
            // becomes 155.
            bool rim = d > r * 0.78f;
            p[0] = rim ? uint8_t((color.r + 255) / 2) : color.r;
            p[1] = rim ? uint8_t((color.g + 255) / 2) : color.g;
            p[2] = rim ? uint8_t((color.b + 255) / 2) : color.b;
            p[3] = uint8_t(a * 255);
        }
    }
    return cache(key, std::move(img));
}

}  // namespace desktop
