/*
 * Keeps an image's pixels packed in the smallest exact format and lends a drawing backend one slot
 * for its own copy. Creating and updating both go through keep, which packs; getPixels widens back
 * to RGBA. An update leaves the backend's handle in place and only raises the generation, so the
 * backend must compare generations before it draws.
 */
#include "engine/Texture2D.h"

#include <cassert>

namespace eng {

namespace {
bool pvrPremultipliedByDefault = false;
}  // namespace

void Texture2D::setPvrImagesHavePremultipliedAlpha(bool premultiplied) {
    pvrPremultipliedByDefault = premultiplied;
}

bool Texture2D::getPvrImagesHavePremultipliedAlpha() {
    return pvrPremultipliedByDefault;
}

Texture2D* Texture2D::createWithImage(RgbaImage image, const std::string& name) {
    assert(image.pixels.size() == size_t(image.width) * image.height * 4 &&
           "Texture2D: the image must hold width*height*4 bytes");
    auto* t = new Texture2D;
    t->name_ = name;
    t->keep(std::move(image));
    t->autorelease();
    return t;
}

void Texture2D::keep(RgbaImage image) {
    width_ = image.width;
    height_ = image.height;
    premultiplied_ = image.premultiplied;
    format_ = smallestExactFormat(image);
    // The format has to be chosen first, because the move empties image.pixels.
    data_ = format_ == PixelFormat::RGBA8888 ? std::move(image.pixels) : packPixels(image, format_);
}

std::vector<uint8_t> Texture2D::getPixels() const {
    return widenPixels(data_, format_, size_t(width_) * height_, premultiplied_);
}

Texture2D::~Texture2D() {
    releaseBackendHandle();
}

void Texture2D::updateImage(RgbaImage image) {
    assert(image.pixels.size() == size_t(image.width) * image.height * 4 &&
           "Texture2D: the image must hold width*height*4 bytes");
    keep(std::move(image));
    ++generation_;
}

void Texture2D::setBackendHandle(void* handle, uint64_t generation, BackendRelease release) {
    // Storing the same handle again must not free it; only its generation and release function
    // change.
    if (handle != backendHandle_) releaseBackendHandle();
    backendHandle_ = handle;
    backendGeneration_ = generation;
    backendRelease_ = std::move(release);
}

void Texture2D::releaseBackendHandle() {
    void* handle = backendHandle_;
    BackendRelease release = std::move(backendRelease_);
    // Cleared before the callback runs, so a nested call finds an empty slot and frees nothing
    // twice.
    backendHandle_ = nullptr;
    backendGeneration_ = 0;
    backendRelease_ = nullptr;
    if (handle && release) release(handle);
}

}  // namespace eng
