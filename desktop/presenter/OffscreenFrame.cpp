/*
 * Draws a node tree into a surface in memory through SDL's software renderer, then reads the
 * result straight from the surface. Setup goes surface, renderer, presenter and stops at the first
 * failure; teardown runs in reverse. Call draw() before reading pixels or saving, since the
 * readers return whatever the surface holds.
 */
#include "desktop/presenter/OffscreenFrame.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PngImage.h"

namespace desktop {

OffscreenFrame::OffscreenFrame(int width, int height) : width_(width), height_(height) {
    // pixel() relies on this exact format for its shifts and its 32-bit reads.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        eng::log("DESKTOP: OFFSCREEN: no %dx%d surface: %s", width, height, SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // After a failure here the surface remains: draw() does nothing, but pixel() and image() still
    // read it.
    if (!renderer_) {
        eng::log("DESKTOP: OFFSCREEN: no software renderer: %s", SDL_GetError());
        return;
    }
    presenter_ = std::make_unique<SdlRenderer>(renderer_, false);
}

OffscreenFrame::~OffscreenFrame() {
    presenter_.reset();  // its texture copies go before the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenFrame::draw(eng::Node* root, eng::Size design) {
    // This covers presenter_ too, which is created whenever the renderer is.
    if (!ok()) return;
    presenter_->beginFrame(design);
    if (root) root->visit(*presenter_, eng::AffineTransform::identity(), 255);
    presenter_->endFrame();
}

eng::Color4B OffscreenFrame::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return eng::Color4B(0, 0, 0, 0);
    // Rows lie pitch bytes apart, which can be more than width * 4, so the row is found in bytes
    // and only then indexed by 32-bit pixels.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * size_t(surface_->pitch);
    uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    // 0xFF102030 gives red 0x10, green 0x20 and blue 0x30. The stored alpha is ignored and 255
    // returned, unlike the all-zero colour for a point outside the frame.
    return eng::Color4B(uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v), 255);
}

eng::RgbaImage OffscreenFrame::image() const {
    eng::RgbaImage img;
    if (!surface_) return img;
    img.width = uint32_t(width_);
    img.height = uint32_t(height_);
    img.pixels.resize(size_t(width_) * size_t(height_) * 4);
    uint8_t* out = img.pixels.data();
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            eng::Color4B c = pixel(x, y);
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            *out++ = 255;  // the frame is opaque
        }
    }
    return img;
}

bool OffscreenFrame::savePng(const std::string& path, std::string* error) const {
    std::string png = eng::encodePng(image());
    // An empty encoding is the sign of failure here; without a surface image() hands over an image
    // with no pixels.
    if (png.empty()) {
        if (error) *error = "no frame to save";
        return false;
    }
    if (!eng::FileUtils::writeFileAtomic(path, png)) {
        if (error) *error = "cannot write \"" + path + "\"";
        return false;
    }
    return true;
}

}  // namespace desktop
