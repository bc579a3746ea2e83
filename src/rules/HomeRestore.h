#pragma once
// The home screen's restore text: the three decorative reels' restore
// strings joined by "#", left, middle, right.
#include <array>
#include <optional>
#include <string>

namespace rules {

using HomeReelTexts = std::array<std::string, 3>;

std::string joinHomeRestore(const HomeReelTexts& reels);

// The three reel texts, or nothing unless the text splits into exactly three
// parts (an empty, damaged or older text: the reels stay as built). Splits as
// TVRConfig::componentByChar does: a trailing "#" adds no empty part.
std::optional<HomeReelTexts> splitHomeRestore(const std::string& text);

}  // namespace rules
