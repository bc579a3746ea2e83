/*
 * Checks that a statistics day ends exactly 86400 seconds after its start, and not when the clock
 * runs backwards.
 */
#include "rules/StatsDay.h"

#include <gtest/gtest.h>

TEST(StatsDay, RollsOverAtAWholeDayNotBefore) {
    const int64_t start = 1800000000;
    EXPECT_FALSE(rules::statsDayOver(start, start + 86399));
    EXPECT_TRUE(rules::statsDayOver(start, start + 86400));
    EXPECT_FALSE(rules::statsDayOver(start, start - 100000));  // clock set back
    EXPECT_FALSE(rules::statsDayOver(start, start));
}
