/*
 * Tests when a day of statistics ends and what rolling it over leaves behind. The second test
 * sends times around the same limits through the rollover, so the two functions must agree on
 * where a day ends.
 */
#include "rules/StatsDay.h"

#include <gtest/gtest.h>

TEST(StatsDay, RollsOverAtAWholeDayNotBefore) {
    const int64_t start = 1800000000;
    EXPECT_FALSE(rules::statsDayOver(start, start + 86399));
    EXPECT_TRUE(rules::statsDayOver(start, start + 86400));
    EXPECT_FALSE(rules::statsDayOver(start, start));
    // A clock set back: up to a day keeps the day, more starts a new one.
    EXPECT_FALSE(rules::statsDayOver(start, start - 86400));
    // The two directions differ by one second: 86400 forward ends the day, while 86400 back keeps
    // it and 86401 back ends it.
    EXPECT_TRUE(rules::statsDayOver(start, start - 86401));
    EXPECT_TRUE(rules::statsDayOver(start, start - 365 * 86400));  // a day started a year ahead
    EXPECT_TRUE(rules::statsDayOver(start, 0));
}

TEST(StatsDay, RollingOverClearsEveryCountOfTodayAndStartsTheDayNow) {
    const int64_t start = 1800000000;
    const rules::StatsToday played{start, 40, -120, 3, 2};
    struct Case {
        int64_t now;
        bool rolls;
    };
    const Case cases[] = {
        {start, false},         {start + 86399, false}, {start + 86400, true},
        {start - 86400, false}, {start - 86401, true},
    };
    for (const Case& c : cases) {
        const rules::StatsToday t = rules::rollStatsDay(played, c.now);
        // Before the limit the record must come back unchanged, its start included; a start that
        // moved on each call would keep putting off the end of the day.
        const rules::StatsToday want = c.rolls ? rules::StatsToday{c.now, 0, 0, 0, 0} : played;
        EXPECT_EQ(t.dayStart, want.dayStart) << "now " << c.now;
        EXPECT_EQ(t.playCount, want.playCount) << "now " << c.now;
        EXPECT_EQ(t.coinWinLose, want.coinWinLose) << "now " << c.now;
        EXPECT_EQ(t.freeSpins, want.freeSpins) << "now " << c.now;
        EXPECT_EQ(t.jackpots, want.jackpots) << "now " << c.now;
    }
}
