#pragma once
// A frame drawn by SDL's software renderer into a memory surface: what the
// `screenshot` command saves and what tests read pixels from. Needs no
// display and no SDL video subsystem. Main thread only.
#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/presenter/SdlRenderer.h"
#include "engine/Geometry.h"
#include "engine/RgbaImage.h"

namespace eng {
class Node;
}

namespace desktop {

class OffscreenFrame {
public:
    // The surface's size in pixels (the design area is stretched over it).
    OffscreenFrame(int width, int height);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    // False when SDL could not make the surface or its renderer (logged).
    bool ok() const { return renderer_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Draws root's tree (null: an empty, cleared frame) laid out in design.
    void draw(eng::Node* root, eng::Size design);
    // A pixel of the last frame, x from the left, y from the top.
    eng::Color4B pixel(int x, int y) const;
    // The last frame as an RGBA image (rows top to bottom).
    eng::RgbaImage image() const;
    // Writes the last frame as PNG; false with a reason on failure.
    bool savePng(const std::string& path, std::string* error) const;

    SdlRenderer* renderer() { return presenter_.get(); }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> presenter_;
};

}  // namespace desktop
