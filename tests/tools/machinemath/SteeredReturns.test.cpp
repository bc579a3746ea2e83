// Each machine's steered figures, pinned. The numbers are the design tool's
// (tovrana_machinemath prints them from the same sample: 32 runs of 5000
// spins from a fresh record, seeds 1 … 32, maximum lines), each with the
// tool's four standard deviations as its tolerance: a change of draw order
// alone stays inside, a changed forcing chance, threshold, forced picture or
// paytable row does not. When a deliberate design change moves them, run the
// tool and copy its figures here.
#include "SteeredReturns.h"

#include <gtest/gtest.h>

#include <map>

#include "rules/MachineFacts.h"
#include "rules/RulesTestSupport.h"
#include "rules/Settlement.h"

namespace {

struct BetPin {
    int machine, bet;
    double returnRate, returnTolerance;  // coins paid per coin staked
    int forced, forcedTolerance;         // forced spins in the sample
};

// clang-format off
const BetPin kBetPins[] = {
    {LEVEL_CLASSIC, 1, 0.7461, 0.0413, 83, 50},
    {LEVEL_CLASSIC, 2, 0.7816, 0.0508, 114, 60},
    {LEVEL_CLASSIC, 3, 0.9809, 0.0406, 156, 66},
    {LEVEL_FRUIT, 1, 0.8669, 0.0291, 13, 13},
    {LEVEL_FRUIT, 2, 0.8844, 0.0209, 66, 35},
    {LEVEL_FRUIT, 3, 0.8965, 0.0273, 79, 55},
    {LEVEL_FRUIT, 5, 0.9344, 0.0275, 90, 48},
    {LEVEL_ANIMAL, 1, 0.8739, 0.0205, 100, 41},
    {LEVEL_ANIMAL, 2, 0.9169, 0.0206, 159, 63},
    {LEVEL_ANIMAL, 3, 0.9494, 0.0205, 239, 71},
    {LEVEL_ANIMAL, 5, 0.9711, 0.0215, 339, 105},
    {LEVEL_ANIMAL, 10, 0.9970, 0.0089, 428, 122},
    {LEVEL_PIRATES, 1, 0.8609, 0.0201, 25, 20},
    {LEVEL_PIRATES, 2, 0.8835, 0.0176, 86, 39},
    {LEVEL_PIRATES, 3, 0.9115, 0.0152, 98, 42},
    {LEVEL_PIRATES, 5, 0.9228, 0.0221, 163, 52},
    {LEVEL_PIRATES, 10, 0.9412, 0.0207, 252, 99},
    {LEVEL_PIRATES, 15, 0.9690, 0.0172, 318, 122},
};
// clang-format on

// How often a rung that came up forced, over all bets of the machine (the
// top rung forces whenever it acts). Fruit's top rung is out of the sample's reach.
struct RungPin {
    int machine, rung;
    double share, tolerance;
};

// clang-format off
const RungPin kRungPins[] = {
    {LEVEL_CLASSIC, 1, 0.058, 0.037}, {LEVEL_CLASSIC, 2, 0.076, 0.044}, {LEVEL_CLASSIC, 3, 0.155, 0.065},
    {LEVEL_CLASSIC, 4, 0.209, 0.086}, {LEVEL_CLASSIC, 5, 0.333, 0.119}, {LEVEL_CLASSIC, 6, 0.276, 0.159},
    {LEVEL_CLASSIC, 7, 1.000, 0.000},
    {LEVEL_FRUIT, 1, 0.045, 0.026},   {LEVEL_FRUIT, 2, 0.139, 0.046},   {LEVEL_FRUIT, 3, 0.177, 0.076},
    {LEVEL_FRUIT, 4, 0.333, 0.411},
    {LEVEL_ANIMAL, 1, 0.051, 0.017},  {LEVEL_ANIMAL, 2, 0.103, 0.025},  {LEVEL_ANIMAL, 3, 0.153, 0.031},
    {LEVEL_ANIMAL, 4, 0.207, 0.045},  {LEVEL_ANIMAL, 5, 0.231, 0.059},  {LEVEL_ANIMAL, 6, 0.292, 0.105},
    {LEVEL_ANIMAL, 7, 1.000, 0.000},
    {LEVEL_PIRATES, 1, 0.056, 0.025}, {LEVEL_PIRATES, 2, 0.110, 0.033}, {LEVEL_PIRATES, 3, 0.138, 0.034},
    {LEVEL_PIRATES, 4, 0.201, 0.048}, {LEVEL_PIRATES, 5, 0.267, 0.070}, {LEVEL_PIRATES, 6, 0.329, 0.118},
    {LEVEL_PIRATES, 7, 1.000, 0.000},
};
// clang-format on

// Every base draw (each reel: every drawn element, top or middle row) through
// the game's own reels-at-rest, line matching and settlement, against the
// design tool's exact figures, which it works out on its own line matching over
// plain strings (pinned here, so a changed rule or paytable shows).
TEST(BaseDrawReturns, EveryDrawSettlesToTheDesignToolsExactFigures) {
    struct Exact {
        int machine, bet;
        double coinReturn, freeSpinsPerSpin;
    };
    // clang-format off
    const Exact exact[] = {
        {LEVEL_CLASSIC, 1, 0.700304, 0.005208}, {LEVEL_CLASSIC, 2, 0.700304, 0.010344},
        {LEVEL_CLASSIC, 3, 0.915365, 0.015480},
        {LEVEL_FRUIT, 1, 0.857908, 0.000000},   {LEVEL_FRUIT, 2, 0.857908, 0.012115},
        {LEVEL_FRUIT, 3, 0.857908, 0.024136},   {LEVEL_FRUIT, 5, 0.880447, 0.036157},
        {LEVEL_ANIMAL, 1, 0.853775, 0.000000},  {LEVEL_ANIMAL, 2, 0.853775, 0.018313},
        {LEVEL_ANIMAL, 3, 0.853775, 0.036345},  {LEVEL_ANIMAL, 5, 0.853775, 0.054376},
        {LEVEL_ANIMAL, 10, 0.872558, 0.054376},
        {LEVEL_PIRATES, 1, 0.859467, 0.000000}, {LEVEL_PIRATES, 2, 0.859467, 0.021905},
        {LEVEL_PIRATES, 3, 0.859467, 0.043525}, {LEVEL_PIRATES, 5, 0.859467, 0.065146},
        {LEVEL_PIRATES, 10, 0.859467, 0.065146}, {LEVEL_PIRATES, 15, 0.878433, 0.065146},
    };
    // clang-format on
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    for (const Exact& e : exact) {
        const rules::MachineFacts& facts = rules::factsOf(e.machine);
        rules::SpinCore core(e.machine, *config->tableForLevel(e.machine), rules::defaultLadder(e.machine));
        rules::SteeringState s;
        s.machine = e.machine;
        s.betPerLine = e.bet;
        s.lineCount = facts.maxLines;
        const int n = facts.drawnStripRange;
        double draws = 0, coins = 0, freeSpins = 0;
        rules::SpinResult out;
        for (int stop = 0; stop < n * n * n * 8; ++stop) {
            s.stopElem[0] = stop % n;
            s.stopElem[1] = stop / n % n;
            s.stopElem[2] = stop / (n * n) % n;
            for (int reel = 0; reel < 3; ++reel) s.stopRow[reel] = 1 + (stop / (n * n * n) >> reel & 1);
            core.settle(s, out);
            rules::SettleTally t = rules::settleLines(e.machine, e.bet, out.lineWin, out.lineCount);
            draws += 1;
            coins += t.win;
            freeSpins += t.freeSpins;
        }
        SCOPED_TRACE(std::string(facts.title) + " at bet " + std::to_string(e.bet));
        EXPECT_NEAR(coins / draws / (e.bet * facts.maxLines), e.coinReturn, 1e-6);
        EXPECT_NEAR(freeSpins / draws, e.freeSpinsPerSpin, 1e-6);
    }
}

TEST(SteeredReturns, EachMachineReturnsAndForcesAsDesignedAtEveryBet) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    std::map<int, rules::SteeredFigures> byMachine;
    for (const BetPin& pin : kBetPins) {
        const rules::MachineFacts& facts = rules::factsOf(pin.machine);
        rules::SpinCore core(pin.machine, *config->tableForLevel(pin.machine),
                             rules::defaultLadder(pin.machine));
        rules::SteeredFigures f = rules::sampleSteering(core, pin.bet, facts.maxLines);
        byMachine[pin.machine] += f;
        SCOPED_TRACE(std::string(facts.title) + " at bet " + std::to_string(pin.bet));
        EXPECT_NEAR(f.returnRate(), pin.returnRate, pin.returnTolerance);
        EXPECT_NEAR(static_cast<double>(f.forced), pin.forced, pin.forcedTolerance);
    }
    for (const RungPin& pin : kRungPins) {
        SCOPED_TRACE(std::string(rules::factsOf(pin.machine).title) + " rung " + std::to_string(pin.rung));
        EXPECT_NEAR(byMachine[pin.machine].forcingShare(pin.rung), pin.share, pin.tolerance + 1e-9);
    }
}

}  // namespace
