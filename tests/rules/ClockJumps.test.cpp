// The wall clock jumps (back a day, forward a year, to 0, back to the true
// time) while the bonus clock and the statistics day run on the rules the
// screens use: the minutes shown stay within 0-61, no jump pays a bonus twice,
// and a day started by a clock running ahead ends once it is put right.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rules/BonusClock.h"
#include "rules/SpinBook.h"
#include "rules/StatsDay.h"

namespace {

constexpr int64_t kTrue = 1800000000;  // the true time when the session starts
constexpr int64_t kDay = 86400;
constexpr int64_t kYear = 365 * kDay;

// The wall clock's offset from the true time from a given true second on.
struct Jump {
    int64_t at;      // seconds of the session
    int64_t offset;  // wall = true + offset (or, when toZero, wall = seconds since the jump)
    bool toZero = false;
};

// The selection screen's frame step on the bonus clock, one second a step:
// mend the stored time, show the minutes, collect when offered.
struct BonusSession {
    int64_t last = kTrue + 60;  // the first run's bonus time
    int coins = 100;
    std::vector<int64_t> collectedAt;  // true seconds of each bonus
    int64_t minMinutes = 1000, maxMinutes = -1000;

    void frame(int64_t now, int64_t session) {
        last = rules::mendLastBonusTime(last, now);
        if (rules::bonusOffered(last, now)) {
            if (coins < 3000) {
                last = now;
                coins += 200;
                collectedAt.push_back(session);
                coins -= 200;  // spent again, so the bonus stays offered
            }
            return;
        }
        int64_t m = rules::bonusMinutesLeft(last, now);
        minMinutes = std::min(minMinutes, m);
        maxMinutes = std::max(maxMinutes, m);
    }
};

int64_t wallAt(const std::vector<Jump>& jumps, int64_t session) {
    int64_t wall = kTrue + session;
    for (const Jump& j : jumps) {
        if (session < j.at) break;
        wall = j.toZero ? session - j.at : kTrue + session + j.offset;
    }
    return wall;
}

}  // namespace

TEST(ClockJumps, TheBonusClockThroughEveryJump) {
    const std::vector<std::vector<Jump>> sessions = {
        {{5000, -kDay}},                // back a day
        {{5000, kYear}, {9000, 0}},     // forward a year, then put right
        {{5000, 0, true}, {12000, 0}},  // to 0, then put right
        {{2000, -kDay}, {4000, kYear}, {6000, 0, true}, {9000, 0}, {9500, kYear}, {9600, 0}},
    };
    for (size_t k = 0; k < sessions.size(); ++k) {
        SCOPED_TRACE(k);
        const auto& jumps = sessions[k];
        BonusSession s;
        const int64_t length = 8 * 3600;
        for (int64_t t = 0; t < length; ++t) s.frame(wallAt(jumps, t), t);
        EXPECT_GE(s.minMinutes, 0);
        EXPECT_LE(s.maxMinutes, 61);
        // Two bonuses an hour apart on the true clock, unless a jump forward
        // came between them (the wall clock's hour really was over).
        for (size_t i = 1; i < s.collectedAt.size(); ++i) {
            int64_t a = s.collectedAt[i - 1], b = s.collectedAt[i];
            bool forward = false;
            for (const Jump& j : jumps)
                forward =
                    forward || (j.at > a && j.at <= b && wallAt(jumps, j.at) > wallAt(jumps, j.at - 1) + 1);
            if (!forward) {
                EXPECT_GT(b - a, 3600) << "bonuses at " << a << " and " << b;
            }
        }
        // No jump pays more than the one bonus the wall clock allows.
        EXPECT_LE(s.collectedAt.size(), static_cast<size_t>(length / 3600 + jumps.size() + 1));
    }
}

// The out-of-coins dialog's countdown on a stored time the selection screen
// has not mended yet: mended first, it never shows more than 61 minutes.
TEST(ClockJumps, TheOutOfCoinsCountdownAfterAJumpBack) {
    for (int64_t back : {int64_t(61), kDay, kYear, kTrue}) {
        const int64_t now = kTrue - back;
        const int64_t last = rules::mendLastBonusTime(kTrue, now);
        EXPECT_FALSE(rules::bonusHourComplete(last, now)) << back;
        EXPECT_EQ(rules::bonusMinutesText(rules::bonusMinutesLeft(last, now)), "60") << back;
    }
}

// Launches at the true time, a day back, a year ahead, at 0 and back again:
// the launch's roll-over and a spin's booking agree on the day, and a day
// started a year ahead ends once the clock is put right.
TEST(ClockJumps, TheStatisticsDayBetweenLaunches) {
    struct Launch {
        int64_t now;
        bool rollsOver;
    };
    int64_t dayStart = kTrue;
    const Launch launches[] = {
        {kTrue + 3600, false},         // the same day
        {kTrue - kDay + 3600, false},  // a day back: within a day of the start, kept
        {kTrue + kYear, true},         // a year ahead: a new day, started then
        {kTrue + kYear + 600, false},  //
        {kTrue + 7200, true},          // put right: the year-ahead day is over
        {0, true},                     // to 0
        {kTrue + 9000, true},          // put right again
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.now);
        EXPECT_EQ(rules::statsDayOver(dayStart, l.now), l.rollsOver);
        EXPECT_EQ(rules::withinDay(l.now, dayStart), !l.rollsOver);
        if (rules::statsDayOver(dayStart, l.now)) dayStart = l.now;
        // After the launch the day always holds now.
        EXPECT_TRUE(rules::withinDay(l.now, dayStart));
    }
}
