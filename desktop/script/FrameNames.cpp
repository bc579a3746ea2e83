/*
 * Works backwards from a frame to its name. The texture's path gives a folder and a file name, the
 * property lists in that folder give candidate names, and the cache is asked for each until one
 * returns the same pointer. Both the candidate lists and the answers are remembered.
 */
#include "desktop/script/FrameNames.h"

#include <dirent.h>

#include "engine/Plist.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/Value.h"

namespace desktop {

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

std::string dirName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    // A bare file name gives ".", so that opendir gets a folder it can open.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

const std::vector<std::string>& FrameNames::namesFor(const std::string& dir, const std::string& textureBase) {
    const std::string key = dir + "/" + textureBase;
    auto it = byTexture_.find(key);
    if (it != byTexture_.end()) return it->second;
    // The entry is made before the folder is opened, so an unreadable folder is remembered as an
    // empty list and not tried again. References into a std::map stay valid as more entries are
    // added.
    std::vector<std::string>& names = byTexture_[key];
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    std::vector<std::string> plists;
    while (dirent* e = readdir(d)) {
        std::string file = e->d_name;
        if (endsWith(file, ".plist")) plists.push_back(dir + "/" + file);
    }
    closedir(d);
    for (const std::string& plist : plists) {
        eng::Dictionary* root = eng::readPlistDictionary(plist);
        eng::Dictionary* meta = root->dictionaryForKey("metadata");
        eng::Dictionary* frames = root->dictionaryForKey("frames");
        if (!meta || !frames || baseName(meta->textForKey("textureFileName")) != textureBase) continue;
        for (const std::string& name : frames->allKeys()) names.push_back(name);
    }
    return names;
}

std::string FrameNames::nameOf(const eng::SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return "";
    auto known = found_.find(frame);
    if (known != found_.end()) return known->second;
    const std::string& texture = frame->getTexture()->getName();
    std::string result;
    for (const std::string& name : namesFor(dirName(texture), baseName(texture))) {
        // Compares pointers, so a name the cache holds for another frame does not match.
        if (eng::SpriteFrameCache::instance().findSpriteFrame(name) == frame) {
            result = name;
            break;
        }
    }
    // Failures are stored too, as "". The key is a bare pointer, so the answer holds only while
    // that frame lives.
    found_[frame] = result;
    return result;
}

}  // namespace desktop
