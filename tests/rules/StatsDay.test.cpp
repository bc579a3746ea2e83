#include "rules/StatsDay.h"

#include <gtest/gtest.h>

TEST(StatsDay, RollsOverAtAWholeDayNotBefore) {
    const int64_t start = 1800000000;
    EXPECT_FALSE(rules::statsDayOver(start, start + 86399));
    EXPECT_TRUE(rules::statsDayOver(start, start + 86400));
    EXPECT_FALSE(rules::statsDayOver(start, start));
    // A clock set back: up to a day keeps the day, more starts a new one.
    EXPECT_FALSE(rules::statsDayOver(start, start - 86400));
    EXPECT_TRUE(rules::statsDayOver(start, start - 86401));
    EXPECT_TRUE(rules::statsDayOver(start, start - 365 * 86400));  // a day started a year ahead
    EXPECT_TRUE(rules::statsDayOver(start, 0));
}
