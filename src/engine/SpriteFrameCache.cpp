#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>

#include "engine/BMFont.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// Reads every number of a text like "{{1,2},{3.5,4}}"; false when anything
// other than braces, commas, blanks and numbers appears, or the count differs.
bool readNumbers(const std::string& text, size_t expected, float* out) {
    size_t n = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || n == expected || !std::isfinite(v)) return false;
        out[n++] = static_cast<float>(v);
        p = end;
    }
    return n == expected;
}

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache cache;
    return cache;
}

std::string SpriteFrameCache::keyFor(const std::string& plist) const {
    return FileUtils::instance().fullPathForFilename(plist);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& plist) const {
    return framesOfSheet_.count(keyFor(plist)) != 0;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::string key = keyFor(plist);
    if (framesOfSheet_.count(key)) return true;
    if (!FileUtils::isFileExist(key)) {
        log("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return false;
    }
    Dictionary* sheet = readPlistDictionary(key);  // logs itself when damaged
    Dictionary* frames = sheet->dictionaryForKey("frames");
    if (!frames) {
        log("SpriteFrameCache: sheet \"%s\" has no frames", plist.c_str());
        return false;
    }
    std::string texName = textureFile;
    if (texName.empty()) {
        if (Dictionary* meta = sheet->dictionaryForKey("metadata"))
            texName = meta->textForKey("textureFileName");
        if (texName.empty()) {
            log("SpriteFrameCache: sheet \"%s\" names no texture", plist.c_str());
            return false;
        }
    }
    // Next to the plist first, then the search paths.
    std::string beside = directoryOf(key) + texName;
    if (texName[0] != '/' && FileUtils::isFileExist(beside)) texName = beside;
    Texture2D* texture = TextureCache::instance().addImage(texName);
    if (!texture) {
        log("SpriteFrameCache: sheet \"%s\" lacks its texture \"%s\"", plist.c_str(), texName.c_str());
        return false;
    }
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());
    std::vector<std::string>& names = framesOfSheet_[key];
    for (const auto& entry : frames->entries()) {
        const std::string& name = entry.first;
        auto* d = dynamic_cast<Dictionary*>(entry.second.get());
        float r[4], off[2] = {0, 0};
        bool ok = d && readNumbers(d->textForKey("frame"), 4, r) && r[2] > 0 && r[3] > 0;
        bool rotated = d && d->stringForKey("rotated") && d->stringForKey("rotated")->boolValue();
        float src[2] = {ok ? r[2] : 0, ok ? r[3] : 0};
        if (ok && d->stringForKey("offset")) ok = readNumbers(d->textForKey("offset"), 2, off);
        if (ok && d->stringForKey("sourceSize")) ok = readNumbers(d->textForKey("sourceSize"), 2, src);
        if (ok) {
            // The stored region must lie inside the texture.
            float spanW = rotated ? r[3] : r[2], spanH = rotated ? r[2] : r[3];
            ok = r[0] >= 0 && r[1] >= 0 && r[0] + spanW <= texW && r[1] + spanH <= texH && src[0] >= 0 &&
                 src[1] >= 0;
        }
        if (!ok) {
            log("SpriteFrameCache: sheet \"%s\": bad frame \"%s\" skipped", plist.c_str(), name.c_str());
            continue;
        }
        names.push_back(name);
        sheetsOfFrame_[name].insert(key);
        if (frames_.count(name)) continue;
        SpriteFrame* frame = SpriteFrame::create(texture, Rect(r[0], r[1], r[2], r[3]), rotated,
                                                 Vec2(off[0], off[1]), Size(src[0], src[1]));
        frame->name_ = name;
        frames_[name] = frame;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    forgetFrame(name);
    if (frame->name_.empty()) frame->name_ = name;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    if (!frame) return "";
    auto own = frames_.find(frame->getName());
    if (own != frames_.end() && own->second.get() == frame) return own->first;
    for (const auto& entry : frames_)
        if (entry.second.get() == frame) return entry.first;
    return "";
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) log("SpriteFrameCache: frame \"%s\" not found", name.c_str());
    return f;
}

// key by value: callers may pass a key stored in the entry erased here.
void SpriteFrameCache::dropSheetRecord(std::string key) {
    auto sheet = framesOfSheet_.find(key);
    if (sheet == framesOfSheet_.end()) return;
    std::vector<std::string> names = std::move(sheet->second);
    framesOfSheet_.erase(sheet);
    for (const auto& name : names) {
        auto it = sheetsOfFrame_.find(name);
        if (it == sheetsOfFrame_.end()) continue;
        it->second.erase(key);
        if (it->second.empty()) sheetsOfFrame_.erase(it);
    }
}

void SpriteFrameCache::forgetFrame(const std::string& name) {
    frames_.erase(name);
    auto it = sheetsOfFrame_.find(name);
    if (it == sheetsOfFrame_.end()) return;
    std::set<std::string> sheets = it->second;
    for (const auto& key : sheets) dropSheetRecord(key);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = framesOfSheet_.find(keyFor(plist));
    if (sheet == framesOfSheet_.end()) return;
    std::vector<std::string> names = sheet->second;
    dropSheetRecord(sheet->first);
    for (const auto& name : names) forgetFrame(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& entry : frames_)
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    for (const auto& name : unused) forgetFrame(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    forgetFrame(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    sheetsOfFrame_.clear();
    framesOfSheet_.clear();
}

void purgeUnusedResources() {
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    BMFont::removeUnusedFonts();
    TextureCache::instance().removeUnusedTextures();
}

}  // namespace eng
