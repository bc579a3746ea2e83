/*
 * Tests the stored day start against now from both sides, and resets today's figures on that
 * result.
 */
#include "rules/StatsDay.h"

namespace rules {

bool statsDayOver(int64_t dayStart, int64_t now) {
    // Exactly 86400 s after dayStart ends the day; exactly 86400 s before it does not.
    return now - dayStart >= kStatsDaySeconds || dayStart - now > kStatsDaySeconds;
}

StatsToday rollStatsDay(const StatsToday& today, int64_t now) {
    if (!statsDayOver(today.dayStart, now)) return today;
    StatsToday next;
    next.dayStart = now;
    return next;
}

}  // namespace rules
