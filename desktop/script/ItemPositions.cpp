/*
 * Loads the layout table on the first lookup and keeps it in a function-local static that holds a
 * reference, so later lookups only search it and parse the text.
 */
#include "desktop/script/ItemPositions.h"

#include <cstdlib>

#include "engine/Plist.h"
#include "engine/Ref.h"
#include "engine/Value.h"

namespace desktop {

namespace {

eng::RefPtr<eng::Dictionary>& table() {
    static eng::RefPtr<eng::Dictionary> positions;
    return positions;
}

}  // namespace

bool itemPosition(const std::string& name, eng::Vec2& out) {
    if (!table()) table() = eng::readPlistDictionary("gameitemposition.plist");
    eng::String* text = table()->stringForKey(name);
    if (!text) return false;
    // "x,y"; each part reads as strtod does.
    const std::string& s = text->str();
    size_t comma = s.find(',');
    out.x = float(std::strtod(s.c_str(), nullptr));
    // "414,92" gives (414, 92), while "414" without a comma gives y = 0.
    out.y = comma == std::string::npos ? 0.0f : float(std::strtod(s.c_str() + comma + 1, nullptr));
    return true;
}

void resetItemPositions() {
    table() = nullptr;
}

}  // namespace desktop
