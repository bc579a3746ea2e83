#include "rules/BonusClock.h"

#include <gtest/gtest.h>

#include <vector>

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

namespace {

// A session on the bonus's timeline: the wall clock as set, the steady clock
// as time really passes; a payment whenever the bonus is offered.
struct TimelineSession {
    rules::BonusTimeline timeline;
    int64_t last;
    std::vector<int64_t> paidAt;  // true seconds of the session
    int64_t steadyMicros = 5'000'000;

    explicit TimelineSession(int64_t lastBonusTime) : last(lastBonusTime) {}
    void second(int64_t wall, int64_t session) {
        steadyMicros += 1'000'000;
        const int64_t now = timeline.now(wall, steadyMicros, last);
        EXPECT_LE(rules::bonusMinutesLeft(last, now), 61) << session;
        EXPECT_GE(rules::bonusMinutesLeft(last, now), 0) << session;
        if (rules::bonusOffered(last, now)) {
            last = now;
            paidAt.push_back(session);
        }
    }
};

}  // namespace

// Whatever the wall clock does during play (to 0 and back, a day back, a
// year ahead, past 2038), bonuses come an hour of real time apart.
TEST(BonusTimeline, OnlyTimeThatReallyPassesPays) {
    constexpr int64_t kTrue = 1800000000;
    struct Jump {
        int64_t at, wallOffset;  // from session second `at` on, wall = wallOffset + session (0: true)
    };
    const std::vector<std::vector<Jump>> sessions = {
        {{3000, -kTrue}, {3200, 0}},               // to 0 and back within 200 s
        {{1000, -86400}},                          // back a day
        {{1000, 365 * 86400}, {2000, 0}},          // a year ahead, then put right
        {{10, int64_t(1) << 31}, {4000, -kTrue}},  // past 2038, then to 0
        {{100, -kTrue}, {200, 0}, {300, -kTrue}, {400, 0}},
    };
    for (size_t k = 0; k < sessions.size(); ++k) {
        SCOPED_TRACE(k);
        TimelineSession s(kTrue - 3500);  // the last bonus 100 s short of the hour
        for (int64_t t = 0; t < 4 * 3600; ++t) {
            int64_t wall = kTrue + t;
            for (const Jump& j : sessions[k])
                if (t >= j.at) wall = kTrue + t + j.wallOffset;
            s.second(wall, t);
        }
        ASSERT_EQ(s.paidAt.size(), 4u);
        EXPECT_EQ(s.paidAt[0], 101);
        for (size_t i = 1; i < s.paidAt.size(); ++i) EXPECT_EQ(s.paidAt[i] - s.paidAt[i - 1], 3601);
    }
}

// Between launches: a clock set back after a payment waits one hour from
// the launch, and the payment's time is kept, so the next launch with the
// clock put right pays nothing early.
TEST(BonusTimeline, AClockSetBackBetweenLaunches) {
    constexpr int64_t kPaid = 1800000000;
    rules::BonusTimeline atZero;
    EXPECT_EQ(atZero.now(0, 1'000'000, kPaid), kPaid);
    EXPECT_FALSE(rules::bonusOffered(kPaid, atZero.now(0, 3000'000'000, kPaid)));
    rules::BonusTimeline putRight;
    EXPECT_FALSE(rules::bonusOffered(kPaid, putRight.now(kPaid + 200, 1'000'000, kPaid)));
    // The first run's time 60 s ahead is no clock set back: 61 minutes.
    rules::BonusTimeline firstRun;
    EXPECT_EQ(rules::bonusMinutesLeft(kPaid + 60, firstRun.now(kPaid, 0, kPaid + 60)), 61);
}
