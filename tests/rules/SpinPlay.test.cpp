/*
 * Plays whole spins and checks the player's record around them: levels bought with experience, and
 * coins. The coin test keeps its own running total beside playOneSpin and compares after each
 * spin, so a wrong spin is caught where it happens.
 */
#include "rules/SpinPlay.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "rules/RulesTestSupport.h"

namespace {

TEST(SpinPlay, LevelsTakenBeforeTheNextSpin) {
    const rules::LevelThresholds t;
    rules::RecordFigures r;
    r.level = 1;
    r.exp = 2600;
    // Level 1 costs 1000, leaving 1600, which is short of the 2000 for level 2. With 3000 both are
    // paid and nothing remains.
    EXPECT_EQ(rules::takeLevels(r, t), 1);  // 1600 < 2000
    EXPECT_EQ(r.level, 2);
    EXPECT_EQ(r.exp, 1600);
    r.level = 1;
    r.exp = 3000;
    EXPECT_EQ(rules::takeLevels(r, t), 2);
    EXPECT_EQ(r.exp, 0);
    // Level 0 takes no level, however much experience there is.
    r.level = 0;
    r.exp = 99999;
    EXPECT_EQ(rules::takeLevels(r, t), 0);
}

TEST(SpinPlay, BalanceMovesByStakesAndWinsOnly) {
    rules_test::ShippedAssets assets;
    eng::RefPtr<TVRConfig> config = rules_test::ShippedAssets::config();
    for (int m : rules_test::kMachines) {
        SCOPED_TRACE(rules_test::machineName(m));
        rules::SpinCore core(m, *config->tableForLevel(m), rules::defaultLadder(m));
        rules::SteeringState steering;
        steering.machine = m;
        rules::PlayState play;
        play.machine = m;
        play.betPerLine = rules::topRungBet(m);
        play.lineCount = 1;
        rules::RecordFigures rec;
        rec.coins = 1000000;
        // Reseeding for each machine makes its run repeatable and independent of the machines
        // before it.
        srand48(7);
        long long expected = rec.coins;
        for (int i = 0; i < 2000; ++i) {
            rules::SpinPlay out;
            rules::playOneSpin(core, steering, play, rec, 100, rules::LevelThresholds(), out);
            // A spin that was not paid for costs nothing but can still win.
            expected += (out.press.paid ? -out.press.stake : 0) + out.tally.win;
            ASSERT_EQ(rec.coins, expected);
            ASSERT_GE(play.freeSpinsLeft, 0);
            ASSERT_EQ(play.inFreeSpins, play.freeSpinsLeft > 0) << "free-spin mode while free spins are owed";
        }
        EXPECT_EQ(rec.playCountHistory, 2000);
    }
}

}  // namespace
