/*
 * Looks up two plist tables by string key: one gives mapped names, the other "x,y" text that
 * becomes a point. The icon lookups only build a key and then go through getImageName, so they
 * miss in the same way. Nothing here writes to the tables after the constructor has filled them.
 */
#include "app/TVRResourceManager.h"

#include <cmath>
#include <cstdlib>

#include "engine/Plist.h"
#include "rules/MachineFacts.h"

namespace {

// strtod of one comma-separated part; 0 for none, and for what is no finite float.
float readCoordinate(const std::string& part) {
    double v = std::strtod(part.c_str(), nullptr);
    // Narrowed before the finite test: 1e39 is finite as a double but not as a float.
    float f = static_cast<float>(v);
    return std::isfinite(f) ? f : 0.0f;
}

}  // namespace

TVRResourceManager* TVRResourceManager::defaultResourceManager() {
    // A function-local static is built once even when first calls race.
    static eng::RefPtr<TVRResourceManager> shared = eng::adopt(new TVRResourceManager());
    // The static keeps its reference, so the caller gets a borrowed pointer.
    return shared.get();
}

TVRResourceManager::TVRResourceManager(const std::string& mappingFile, const std::string& positionFile)
    : names_(eng::readPlistDictionary(mappingFile)), positions_(eng::readPlistDictionary(positionFile)) {}

TVRResourceManager::~TVRResourceManager() = default;

eng::String* TVRResourceManager::getImageName(const std::string& key) const {
    return names_->stringForKey(key);
}

std::string TVRResourceManager::iconKey(const std::string& name, int level, int type) {
    const rules::MachineFacts* facts = rules::machineFacts(level);
    if (!facts) return std::string();
    const char* prefix = facts->imagePrefix;
    // With prefix "play1_", name "bg" and ICON_BRIGHT the key becomes "play1_bg_s_normal".
    const char* variant = type == ICON_FUZZY ? "_m" : type == ICON_BRIGHT ? "_s" : "";
    return prefix + name + variant + "_normal";
}

eng::String* TVRResourceManager::getIconName(const std::string& name, int level, int type) const {
    return getImageName(iconKey(name, level, type));
}

eng::String* TVRResourceManager::getMenuIconName(const std::string& name) const {
    return getImageName("homepage_icon_" + name + "_normal");
}

eng::Vec2 TVRResourceManager::getItemPosition(const std::string& key) const {
    eng::Vec2 p;
    // The result can be dropped: a miss leaves p as constructed.
    findItemPosition(key, p);
    return p;
}

bool TVRResourceManager::findItemPosition(const std::string& key, eng::Vec2& out) const {
    eng::String* value = positions_->stringForKey(key);
    if (!value) return false;
    const std::string& text = value->str();
    size_t comma = text.find(',');
    // Without a comma, substr(0, npos) takes the whole text as x.
    float x = readCoordinate(text.substr(0, comma));
    float y = 0.0f;
    if (comma != std::string::npos) {
        // Text after a second comma is ignored: "12,34,5" has commas at 2 and 5, so y is the 2
        // characters "34".
        size_t next = text.find(',', comma + 1);
        y = readCoordinate(
            text.substr(comma + 1, next == std::string::npos ? std::string::npos : next - comma - 1));
    }
    out = eng::Vec2(x, y);
    return true;
}
