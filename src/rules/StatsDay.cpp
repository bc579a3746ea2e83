/*
 * Decides by plain subtraction: from 1000, second 87400 is the first true one.
 */
#include "rules/StatsDay.h"

namespace rules {

bool statsDayOver(int64_t dayStart, int64_t now) {
    return now - dayStart >= kStatsDaySeconds;
}

}  // namespace rules
