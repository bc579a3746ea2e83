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

TEST(BonusClock, TheButtonShowsAfterTheHourOnlyBelowTheCap) {
    struct Case {
        int64_t elapsed;
        int coins;
        bool shown;
    };
    const int cap = 3000;
    const Case cases[] = {
        {3600, 0, false},    {3601, 0, true},     {3601, 2999, true},
        {3601, 3000, false}, {3601, 3001, false}, {99999, -5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::bonusButtonShown(kLast, kLast + c.elapsed, c.coins, cap), c.shown)
            << c.elapsed << " s, " << c.coins << " coins";
}

TEST(BonusClock, TakingTheBonusPaysItAndRestartsTheHourNow) {
    const int64_t now = kLast + 4000;
    struct Case {
        int coins, reward, paid;
    };
    const Case cases[] = {{0, 200, 200}, {2999, 200, 3199}, {2147483600, 200, 2147483647}};
    for (const Case& c : cases) {
        const rules::BonusPayment p = rules::payBonus(c.coins, c.reward, now);
        EXPECT_EQ(p.coins, c.paid) << c.coins;
        EXPECT_EQ(p.lastBonusTime, now);
        EXPECT_FALSE(rules::bonusButtonShown(p.lastBonusTime, now, 0, 3000)) << "the next hour has begun";
    }
}
