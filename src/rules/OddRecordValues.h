#pragma once
// Player-record values no play makes (a damaged or hand-edited record): a
// level below 1, negative experience or balance, or experience that would
// take more than kMaxLevelUps level-ups to spend. The screens still come up
// and play on them as they are (nothing is reset, so nothing stored is lost);
// they name the value once in the log. Pure; any thread.
#include <string>

#include "rules/LevelProgress.h"

namespace rules {

constexpr int kMaxLevelUps = 1000;

// "" when the values are ones play makes; otherwise the first odd one named
// with its value ("level -3 below 1").
std::string oddRecordValue(int level, int exp, int balance, const LevelThresholds& thresholds);

}  // namespace rules
