// The spin core's pictures against real reels: the same seeded spin presses,
// once through three TVRPlayLayer reels stepped frame by frame as the machine
// screen drives them, once through rules::SpinCore, must show the same rows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ReelTestSupport.h"
#include "rules/SpinCore.h"

using reel_test::ReelFixture;
using reel_test::Rows;
using reel_test::shown;

namespace {

constexpr int kSpins = 10000;

struct Press {
    Rows rows[3];
};

int maxLines(int machine) {
    return rules::factsOf(machine).maxLines;
}

}  // namespace

TEST_F(ReelFixture, TenThousandSpinsShowWhatTheSpinCoreSays) {
    const float spinTimes[3] = {config_->getspinTime1(), config_->getspinTime2(), config_->getspinTime3()};
    for (int machine : rules_test::kMachines) {
        const MachineTable& table = *config_->tableForLevel(machine);
        const rules::AwardLadder ladder = rules::ladderFromConfig(*config_, machine);
        const int bet = rules::topRungBet(machine), lines = maxLines(machine);
        const long seed = 20261223 + machine;

        // The machine screen's way: spin() on the three reels, then the steering, then the stops.
        TVRPlayLayer* reels[3];
        for (int c = 0; c < 3; ++c) {
            reels[c] = makeReel(static_cast<Level_Index>(machine), c + 1);
            reels[c]->setSpinTime(spinTimes[c]);
        }
        rules::SteeringState game;
        game.machine = machine;
        game.betPerLine = bet;
        game.lineCount = lines;
        std::vector<Press> played(kSpins);
        int forced = 0;
        ::srand48(seed);
        for (int n = 0; n < kSpins; ++n) {
            game.income += bet * lines;
            for (TVRPlayLayer* r : reels) r->spin();
            rules::steerSpin(game, ladder);
            forced += game.forced;
            for (int c = 0; c < 3; ++c) reels[c]->takeStop(game, c);
            for (int f = 0;
                 f < 1000 && (reels[0]->getIsSpin() || reels[1]->getIsSpin() || reels[2]->getIsSpin()); ++f)
                for (TVRPlayLayer* r : reels) r->update(1.0f / 60);
            for (int c = 0; c < 3; ++c) {
                ASSERT_FALSE(reels[c]->getIsSpin());
                played[n].rows[c] = shown(reels[c]);
            }
        }

        // The spin core's way, from the same seed.
        rules::SpinCore core(machine, table, ladder);
        rules::SteeringState sim;
        sim.machine = machine;
        sim.betPerLine = bet;
        sim.lineCount = lines;
        rules::SpinResult result;
        ::srand48(seed);
        for (int n = 0; n < kSpins; ++n) {
            sim.income += bet * lines;
            core.spin(sim, result);
            ASSERT_TRUE(result.restsAsDrawn);
            for (int c = 0; c < 3; ++c) {
                const rules::ReelRows& r = result.rows[c];
                ASSERT_EQ(played[n].rows[c], (Rows{r[0], r[1], r[2]}))
                    << rules_test::machineName(machine) << " spin " << n << " reel " << c + 1;
            }
        }
        EXPECT_EQ(sim.income, game.income);
        EXPECT_EQ(sim.awardIndex, game.awardIndex);
        EXPECT_GT(forced, 0) << rules_test::machineName(machine) << ": the ladder never forced";
    }
}
