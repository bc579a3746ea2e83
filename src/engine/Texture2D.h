#pragma once
// A texture: RGBA8888 pixels kept on the CPU side, plus one opaque slot in
// which a drawing backend caches its own copy (a GPU texture). Textures are
// shared through the texture cache and live as long as someone holds them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RgbaImage.h"

namespace eng {

class Texture2D : public Ref {
public:
    // Frees a backend's handle; called once, with the handle it was given.
    using BackendRelease = std::function<void(void* handle)>;

    // Autoreleased. name is what the texture is known by (the cache key, for
    // logs). The image must hold width*height*4 bytes.
    static Texture2D* createWithImage(RgbaImage image, const std::string& name);
    ~Texture2D() override;

    const std::string& getName() const { return name_; }
    uint32_t getPixelsWide() const { return image_.width; }
    uint32_t getPixelsHigh() const { return image_.height; }
    // One texel is one point.
    Size getContentSize() const { return Size(float(image_.width), float(image_.height)); }
    bool hasPremultipliedAlpha() const { return image_.premultiplied; }
    // Rows top to bottom, R,G,B,A.
    const std::vector<uint8_t>& getPixels() const { return image_.pixels; }

    // Replaces the pixels (same rules as createWithImage) and bumps the
    // generation, so that a backend knows its copy is stale.
    void updateImage(RgbaImage image);
    // Starts at 1 and grows with every updateImage.
    uint64_t getGeneration() const { return generation_; }

    // Backend slot. The backend stores its handle with the generation it
    // uploaded; when getGeneration() differs it re-uploads. release runs when
    // the slot is replaced or the texture dies (main thread).
    void* getBackendHandle() const { return backendHandle_; }
    uint64_t getBackendGeneration() const { return backendGeneration_; }
    void setBackendHandle(void* handle, uint64_t generation, BackendRelease release);
    // Frees the backend's copy now (the backend shuts down before the textures).
    void releaseBackendHandle();

    // What the application declares at launch for PVR images whose header
    // does not say (legacy headers, or the flag clear): whether their colours
    // are premultiplied by alpha. Read when a file is loaded; default false.
    static void setPvrImagesHavePremultipliedAlpha(bool premultiplied);
    static bool getPvrImagesHavePremultipliedAlpha();

private:
    Texture2D() = default;
    std::string name_;
    RgbaImage image_;
    uint64_t generation_ = 1;
    void* backendHandle_ = nullptr;
    uint64_t backendGeneration_ = 0;
    BackendRelease backendRelease_;
};

}  // namespace eng
