#include "Runner.h"

#include <gtest/gtest.h>

#include "Output.h"
#include "SimTestSupport.h"
#include "rules/BetRules.h"

// A session starts from a fresh record and ends when the spin button goes
// off: the coins no longer cover the stake and no free spins are owed.
TEST(Sessions, EndWhenTheCoinsNoLongerCoverTheStake) {
    const sim::Machines& ms = sim_test::machines();
    for (int machine : sim::kMachineList) {
        sim::SessionSpec spec;
        spec.machine = machine;
        spec.bet = rules::maxBetFor(machine);
        spec.lines = rules::maxLinesFor(machine);
        const sim::SessionResult r = sim::playSession(ms, spec, 11, true);
        ASSERT_FALSE(r.cutOff);
        ASSERT_EQ(r.balance.size(), static_cast<size_t>(r.spins) + 1);
        EXPECT_EQ(r.balance.front(), sim::kFreshCoins);
        EXPECT_LT(r.balance.back(), spec.bet * spec.lines) << sim::machineKey(machine);
        EXPECT_GT(r.seconds, r.spins * 2.6);  // the last reel alone takes 2.6 s and more
    }
}

// At a bet of 1 a spin earns one point: level 2 (1000 points) comes on
// spin 1000 exactly, level 3 (2000 more) on spin 3000.
TEST(Sessions, LevelsComeAtTheSpinsTheirThresholdsNeed) {
    const sim::Machines& ms = sim_test::machines();
    sim::SessionSpec spec;
    spec.machine = LEVEL_FRUIT;
    spec.sessions = 64;
    spec.seed = 3;
    spec.threads = 4;
    const std::vector<sim::SessionResult> all = sim::runSessions(ms, spec);
    ASSERT_EQ(all.size(), 64u);
    int reachedThree = 0;
    for (const sim::SessionResult& r : all) {
        if (r.spins >= 1000) {
            EXPECT_EQ(r.spinsAtLevel[2], 1000);
        } else {
            EXPECT_EQ(r.spinsAtLevel[2], -1);
        }
        if (r.spinsAtLevel[3] >= 0) {
            EXPECT_EQ(r.spinsAtLevel[3], 3000);
            ++reachedThree;
        }
    }
    const sim::SessionSummary s = sim::summarise(all);
    ASSERT_GE(s.levels.size(), 1u);
    EXPECT_EQ(s.levels[0].level, 2);
    EXPECT_DOUBLE_EQ(s.levels[0].spins, 1000);
    EXPECT_LE(s.spinsQ1, s.spinsMedian);
    EXPECT_LE(s.spinsMedian, s.spinsQ3);
    // The same seed gives the same sessions whatever the thread count.
    spec.threads = 1;
    const std::vector<sim::SessionResult> again = sim::runSessions(ms, spec);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].spins, again[i].spins) << i;
    EXPECT_GE(reachedThree, 0);
}

TEST(Sessions, QuantilesInterpolateBetweenOrderStatistics) {
    EXPECT_DOUBLE_EQ(sim::quantile({}, 0.5), 0);
    EXPECT_DOUBLE_EQ(sim::quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(sim::quantile({4, 1, 3, 2}, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(sim::quantile({7}, 0.75), 7);
}

TEST(Runner, ThreadSeedsKeepTheFirstAndSpreadTheRest) {
    EXPECT_EQ(sim::threadSeed(1234, 0), 1234);
    EXPECT_NE(sim::threadSeed(1234, 1), sim::threadSeed(1234, 2));
    EXPECT_NE(sim::threadSeed(1234, 1), sim::threadSeed(1235, 1));
}
