/*
 * Maps full file paths to shared textures, so a picture is decoded once however often it is asked
 * for. addImage resolves the name, looks it up, and on a miss decodes the file and stores the
 * result. The map's own reference keeps a texture alive until a purge or an explicit removal drops
 * it.
 */
#include "engine/TextureCache.h"

#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/ImageFile.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace eng {

bool loadImageFile(const std::string& path, RgbaImage& out, std::string* error) {
    std::string bytes, why;
    if (!FileUtils::readFile(path, bytes, 64u << 20, &why)) {
        if (error) *error = "can't read the file (" + why + ")";
        return false;
    }
    return decodeImageFile(bytes, out, Texture2D::getPvrImagesHavePremultipliedAlpha(), error);
}

// Both statics are set up on the first call only, so the purge and scene-change handlers are
// registered once.
TextureCache& TextureCache::instance() {
    static TextureCache cache;
    // Every cached resource (frames, fonts) starts with a texture, so this is
    // where the director learns how to purge them all.
    // A scene change keeps only what the new screen uses.
    static bool registered = (Director::instance().addPurgeHandler(purgeUnusedResources),
                              Director::instance().addSceneChangeHandler(dropUnusedSheets), true);
    (void)registered;
    return cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    return FileUtils::instance().fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        log("TextureCache: empty texture file name");
        return nullptr;
    }
    std::string key = keyFor(name);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second.get();
    RgbaImage image;
    std::string why;
    if (!loadImageFile(key, image, &why)) {
        log("TextureCache: can't load \"%s\": %s", name.c_str(), why.c_str());
        return nullptr;
    }
    Texture2D* t = Texture2D::createWithImage(std::move(image), key);
    // The new texture is autoreleased, and this reference is the one that outlasts the pool. Until
    // the pool drains the count is 2, so removeUnusedTextures passes it over.
    textures_[key] = t;
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    // Replaces whatever the key held; a null texture changes nothing.
    if (texture) textures_[keyFor(key)] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(keyFor(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference left: the cache's own (a pending autorelease counts as a user).
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    // Other holders keep their texture, and the next addImage of this name loads a separate one.
    textures_.erase(keyFor(name));
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    // Counts packed sizes: a 1024x1024 texture kept in RGBA4444 adds 2,097,152 bytes.
    for (const auto& entry : textures_) total += entry.second->getByteSize();
    return total;
}

void TextureCache::releaseBackendHandles() {
    // The entries and their CPU pixels stay, so a backend can upload them again.
    for (auto& entry : textures_) entry.second->releaseBackendHandle();
}

}  // namespace eng
