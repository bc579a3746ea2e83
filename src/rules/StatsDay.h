#pragma once
// The statistics day: today's figures start again once a whole day has
// passed since the stored day start; the new day starts at that moment, not
// at midnight. Times are whole seconds since the Unix epoch.
#include <cstdint>

namespace rules {

constexpr int64_t kStatsDaySeconds = 86400;

// True when at least 86 400 s have passed since dayStart (a clock set back
// before dayStart never rolls over).
bool statsDayOver(int64_t dayStart, int64_t now);

}  // namespace rules
