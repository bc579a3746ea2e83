/*
 * Packs three reel texts into one string and unpacks them, refusing a text that does not give
 * three parts.
 */
#include "rules/HomeRestore.h"

#include "rules/TVRConfig.h"

namespace rules {

std::string joinHomeRestore(const HomeReelTexts& reels) {
    return reels[0] + "#" + reels[1] + "#" + reels[2];
}

std::optional<HomeReelTexts> splitHomeRestore(const std::string& text) {
    eng::RefPtr<eng::Array> parts(TVRConfig::componentByChar(text.c_str(), '#'));
    // An empty right reel is refused too: "a#b#" splits into two parts.
    if (!parts || parts->count() != 3) return std::nullopt;
    HomeReelTexts out;
    for (size_t i = 0; i < 3; ++i) {
        eng::String* s = parts->stringAtIndex(i);
        if (!s) return std::nullopt;
        out[i] = s->str();
    }
    return out;
}

}  // namespace rules
