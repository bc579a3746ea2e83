#pragma once
// A texture: its pixels kept on the CPU side, in the smallest format that
// holds them exactly (PackedPixels.h: a sheet baked in RGBA4444, RGB565 or
// A8 costs 2 or 1 bytes a pixel, not 4), plus one opaque slot in which a
// drawing backend caches its own copy (a GPU texture). Textures are
// shared through the texture cache and live as long as someone holds them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/PackedPixels.h"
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
    uint32_t getPixelsWide() const { return width_; }
    uint32_t getPixelsHigh() const { return height_; }
    // One texel is one point.
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Rows top to bottom, R,G,B,A (widened from the format kept).
    std::vector<uint8_t> getPixels() const;
    // The format the pixels are kept in, and their bytes in it.
    PixelFormat getPixelFormat() const { return format_; }
    const std::vector<uint8_t>& getPackedPixels() const { return data_; }
    size_t getByteSize() const { return data_.size(); }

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
    void keep(RgbaImage image);
    std::string name_;
    uint32_t width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::vector<uint8_t> data_;
    uint64_t generation_ = 1;
    void* backendHandle_ = nullptr;
    uint64_t backendGeneration_ = 0;
    BackendRelease backendRelease_;
};

}  // namespace eng
