#include "rules/BonusClock.h"

#include <gtest/gtest.h>

namespace {
constexpr int64_t kLast = 1800000000;
}

TEST(BonusClock, TheHourAroundItsEnd) {
    struct Case {
        int64_t elapsed;
        int64_t minutes;
        const char* text;
        bool offered, complete;
    };
    const Case cases[] = {
        {0, 60, "60", false, false},   {3540, 1, "01", false, false}, {3570, 0, "00", false, false},
        {3599, 0, "00", false, false}, {3600, 0, "00", false, true},  {3601, 0, "00", true, true},
        {-60, 61, "61", false, false},  // the first run's bonus time, 60 s ahead
    };
    for (const Case& c : cases) {
        int64_t now = kLast + c.elapsed;
        EXPECT_EQ(rules::bonusMinutesLeft(kLast, now), c.minutes) << c.elapsed;
        EXPECT_EQ(rules::bonusMinutesText(rules::bonusMinutesLeft(kLast, now)), c.text) << c.elapsed;
        EXPECT_EQ(rules::bonusOffered(kLast, now), c.offered) << c.elapsed;
        EXPECT_EQ(rules::bonusHourComplete(kLast, now), c.complete) << c.elapsed;
    }
}

TEST(BonusClock, AStoredTimeFarAheadOfNowBecomesNow) {
    int64_t now = kLast;
    // Up to 60 s ahead (the first-run grant) stays; more is a clock that went back.
    EXPECT_EQ(rules::mendLastBonusTime(now + 60, now), now + 60);
    EXPECT_EQ(rules::mendLastBonusTime(now + 61, now), now);
    EXPECT_EQ(rules::mendLastBonusTime(now + 86400, now), now);
    EXPECT_EQ(rules::mendLastBonusTime(now - 5000, now), now - 5000);
    EXPECT_EQ(rules::mendLastBonusTime(0, now), 0);  // never collected: offered at once
    // After the mend the wait is at most an hour, never the "1440" of a day ahead.
    EXPECT_EQ(
        rules::bonusMinutesText(rules::bonusMinutesLeft(rules::mendLastBonusTime(now + 86400, now), now)),
        "60");
}
