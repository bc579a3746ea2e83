#pragma once
// Textures by file name. A name goes through FileUtils' search paths and the
// full path is the key, so two spellings of one file share one texture.
// Reads PNG, PVR, ".pvr.ccz" and ".pvr.gz" files (ImageFile.h), told apart
// by their first bytes. Main thread only.
#include <map>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace eng {

class TextureCache {
public:
    static TextureCache& instance();

    // The cached texture, loading it on first use. A missing or damaged file
    // gives null and one log line naming it (the next call tries again).
    // The cache holds the texture; callers that keep it retain it.
    Texture2D* addImage(const std::string& name);
    // Puts a texture made in memory under a key (tests, generated images).
    void addTexture(const std::string& key, Texture2D* texture);
    // Null when not loaded; never loads.
    Texture2D* getTextureForKey(const std::string& name) const;

    // Drops every texture nobody else holds.
    void removeUnusedTextures();
    void removeTextureForKey(const std::string& name);
    // Drops the cache's hold on everything (tests).
    void removeAllTextures();
    // Frees every cached texture's backend copy (the presenter shuts down).
    void releaseBackendHandles();
    size_t count() const { return textures_.size(); }
    // The pixel bytes of every cached texture, in the formats they are kept in.
    size_t bytes() const;

private:
    std::string keyFor(const std::string& name) const;
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

// Reads and decodes one image file (any kind decodeImageFile takes) without
// caching, with the declared PVR premultiplication. False, with a reason,
// when it can't.
bool loadImageFile(const std::string& path, RgbaImage& out, std::string* error);

}  // namespace eng
