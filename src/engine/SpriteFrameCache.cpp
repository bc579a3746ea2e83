/*
 * Loads sprite sheets into a map from frame name to shared frame, and unloads them again by name,
 * by sheet or by use. Two indexes, from sheet to names and from name to sheets, are kept in step
 * so that losing a frame also cancels the loaded state of the sheets listing it. Dropping unused
 * sheets leaves a note per frame name, and a later lookup of such a name loads its sheet again.
 * Lookups can therefore change the cache even though they are const.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/BMFont.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/SpriteSheetFormat.h"
#include "engine/TextureCache.h"

namespace eng {
namespace {

// Keeps the trailing slash, so a file name can be appended directly: "ui/icons.plist" gives "ui/",
// and "icons.plist" gives an empty string.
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
    // The resolved path identifies the sheet in the indexes; the name as passed in is used only
    // for log lines.
    const std::string key = keyFor(plist);
    if (framesOfSheet_.count(key)) return true;
    if (!FileUtils::isFileExist(key)) {
        log("SpriteFrameCache: sheet \"%s\" not found", plist.c_str());
        return false;
    }
    RefPtr<Dictionary> sheet = readPlistDictionary(key);  // logs itself when damaged
    if (!sheet->dictionaryForKey("frames")) {
        log("SpriteFrameCache: sheet \"%s\" has no frames", plist.c_str());
        return false;
    }
    std::string texName = textureFile.empty() ? sheetTextureFileName(*sheet) : textureFile;
    if (texName.empty()) {
        log("SpriteFrameCache: sheet \"%s\" names no texture", plist.c_str());
        return false;
    }
    // Next to the plist first, then the search paths.
    std::string beside = directoryOf(key) + texName;
    // A name starting with '/' is taken as it stands. Any other name without a file beside the
    // plist goes to the texture cache unchanged.
    if (texName[0] != '/' && FileUtils::isFileExist(beside)) texName = beside;
    Texture2D* texture = TextureCache::instance().addImage(texName);  // a failure is its line
    if (!texture) return false;
    std::vector<SheetFrameInfo> infos;
    std::vector<std::string> skipped;
    std::string why;
    // Up to this point no frame or index has been touched, so a failure leaves the sheet
    // unrecorded and a later call tries again.
    if (!readSheetFrames(*sheet, texture->getContentSize(), infos, skipped, &why)) {
        log("SpriteFrameCache: sheet \"%s\": %s", plist.c_str(), why.c_str());
        return false;
    }
    for (const auto& name : skipped)
        log("SpriteFrameCache: sheet \"%s\": bad frame \"%s\" skipped", plist.c_str(), name.c_str());
    // Stores the argument as given, not the resolved name, so a reload after a drop makes the same
    // choice of texture again.
    textureOfSheet_[key] = textureFile;
    std::vector<std::string>& names = framesOfSheet_[key];
    for (const auto& info : infos) {
        RefPtr<SpriteFrame> frame =
            SpriteFrame::create(texture, info.rect, info.rotated, info.offset, info.originalSize);
        frame->name_ = info.name;
        // An alias is one more name of the same frame.
        std::vector<std::string> all{info.name};
        all.insert(all.end(), info.aliases.begin(), info.aliases.end());
        for (const auto& name : all) {
            names.push_back(name);
            // The sheet is listed as a source of the name even when an earlier frame keeps that
            // name. Removing this sheet then removes the name too, whichever sheet supplied the
            // frame.
            sheetsOfFrame_[name].insert(key);
            if (!frames_.count(name)) frames_[name] = frame;
        }
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    dropped_.erase(name);
    // Sheets that listed this name stop counting as loaded. Loading one again leaves the frame set
    // here in place, since a name already present is not overwritten.
    forgetFrame(name);
    if (frame->name_.empty()) frame->name_ = name;
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    // A dropped sheet comes back when one of its frames is wanted.
    if (!dropped_.count(name) || !const_cast<SpriteFrameCache*>(this)->reloadDropped(name)) return nullptr;
    // The load may have added the name, so it is looked up afresh; a sheet that no longer lists it
    // gives null.
    it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

bool SpriteFrameCache::reloadDropped(const std::string& name) {
    auto it = dropped_.find(name);
    if (it == dropped_.end()) return false;
    // A copy, because the loop below erases the entry it comes from.
    const std::pair<std::string, std::string> sheet = it->second;
    // All notes of this sheet go before the load, since one load brings back all its frames. If
    // the load fails, later lookups of these names return null without another attempt.
    for (auto d = dropped_.begin(); d != dropped_.end();) {
        if (d->second.first == sheet.first)
            d = dropped_.erase(d);
        else
            ++d;
    }
    return addSpriteFramesWithFile(sheet.first, sheet.second);
}

size_t SpriteFrameCache::dropUnusedSheets() {
    // How many of the cache's own entries hold each frame (aliases hold one each).
    std::map<const SpriteFrame*, int> cacheHolds;
    // A frame with one name and two aliases fills three entries, so a count of 3 means only the
    // cache holds it and 4 means someone else does too. A reference still waiting in the
    // autorelease pool counts as someone else, so a sheet loaded since the last drain stays.
    for (const auto& entry : frames_) ++cacheHolds[entry.second.get()];
    std::vector<std::string> unused;
    for (const auto& sheet : framesOfSheet_) {
        bool used = false;
        for (const auto& name : sheet.second) {
            auto f = frames_.find(name);
            if (f != frames_.end() &&
                f->second->getReferenceCount() > unsigned(cacheHolds[f->second.get()])) {
                used = true;
                break;
            }
        }
        if (!used) unused.push_back(sheet.first);
    }
    // Keys were collected first because removal changes framesOfSheet_. The names and texture are
    // copied for the same reason: the notes are written after the sheet's record is gone.
    for (const std::string& key : unused) {
        auto sheet = framesOfSheet_.find(key);
        if (sheet == framesOfSheet_.end()) continue;  // went with an earlier one (a shared name)
        const std::string texture = textureOfSheet_[key];
        const std::vector<std::string> names = sheet->second;
        removeSpriteFramesFromFile(key);
        for (const auto& name : names)
            if (!frames_.count(name)) dropped_[name] = {key, texture};
    }
    return unused.size();
}

std::string SpriteFrameCache::nameOf(const SpriteFrame* frame) const {
    if (!frame) return "";
    // The frame's own name is tried first, which avoids a scan in the usual case. The pointer must
    // match as well, since another frame may now be cached under that name.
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
    // The names are moved out before the record is erased, as they are still needed to clean the
    // reverse index. frames_ is not touched here; callers remove the frames.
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
    // A copy, because dropSheetRecord() erases from this very set and removes it once empty.
    std::set<std::string> sheets = it->second;
    for (const auto& key : sheets) dropSheetRecord(key);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto sheet = framesOfSheet_.find(keyFor(plist));
    if (sheet == framesOfSheet_.end()) return;
    std::vector<std::string> names = sheet->second;
    dropSheetRecord(sheet->first);
    // A shared name takes other sheets' records with it. If A lists x and y, and B lists y and z,
    // removing A erases x and y; z stays cached, but B counts as not loaded, so loading B restores
    // y.
    for (const auto& name : names) forgetFrame(name);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    std::vector<std::string> unused;
    for (const auto& entry : frames_)
        if (entry.second->getReferenceCount() == 1) unused.push_back(entry.first);
    // Done in a second pass, as forgetFrame() erases from the map the first loop walks.
    for (const auto& name : unused) forgetFrame(name);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    forgetFrame(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // Without this, asking for a frame of a sheet dropped earlier would load that sheet again.
    dropped_.clear();
    textureOfSheet_.clear();
    sheetsOfFrame_.clear();
    framesOfSheet_.clear();
}

void dropUnusedSheets() {
    // Frames go first because each one retains its texture; the texture sweep at the end can then
    // find those textures unused.
    SpriteFrameCache::instance().dropUnusedSheets();
    BMFont::removeUnusedFonts();
    TextureCache::instance().removeUnusedTextures();
}

void purgeUnusedResources() {
    SpriteFrameCache::instance().removeUnusedSpriteFrames();
    BMFont::removeUnusedFonts();
    TextureCache::instance().removeUnusedTextures();
}

}  // namespace eng
