/*
 * Plays the simulator's visits beside a second spin loop written out here from the game's rules,
 * and checks the statistics gathered from them. Recorder takes a Seen from playVisit after a spin,
 * playedLikeTheScreen builds the same records itself, and the two lists must agree entry by entry.
 * Further tests hold runParallel against playVisit and against itself with other thread counts,
 * then check the interval's width, the counting and the win buckets. The loop here draws from the
 * process-wide lrand48 state, so nothing else may draw from it while it plays.
 */
#include "Visit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Runner.h"
#include "SimTestSupport.h"
#include "rules/BetRules.h"
#include "rules/SpinPlay.h"

namespace {

// What one spin left behind: the stops, the payout, and the record after settlement and level-ups.
// Balance, experience and income carry over from spin to spin, so a difference in the bookkeeping
// shows even when the reels agree.
struct Seen {
    int stopElem[3];
    int stopRow[3];
    int win;
    int freeSpins;
    bool jackpot;
    int coins;
    int level;
    int exp;
    int income;
    int freeSpinsLeft;
    bool operator==(const Seen& o) const {
        for (int r = 0; r < 3; ++r)
            if (stopElem[r] != o.stopElem[r] || stopRow[r] != o.stopRow[r]) return false;
        return win == o.win && freeSpins == o.freeSpins && jackpot == o.jackpot && coins == o.coins &&
               level == o.level && exp == o.exp && income == o.income && freeSpinsLeft == o.freeSpinsLeft;
    }
};

// Both sides fill their records through this one function, so a mismatch comes from the play and
// not from the copying. It reads the figures as they stand, so it must be called after the spin's
// bookkeeping is done.
Seen seen(const rules::SteeringState& s, const rules::SettleTally& t, const rules::RecordFigures& r,
          const rules::PlayState& p) {
    Seen x{};
    for (int k = 0; k < 3; ++k) {
        x.stopElem[k] = s.stopElem[k];
        x.stopRow[k] = s.stopRow[k];
    }
    x.win = t.win;
    x.freeSpins = t.freeSpins;
    x.jackpot = t.jackpotFlag;
    x.coins = r.coins;
    x.level = r.level;
    x.exp = r.exp;
    x.income = r.income;
    x.freeSpinsLeft = p.freeSpinsLeft;
    return x;
}

// Copies the figures during the callback, since the references it is handed are to state that
// moves on with the next spin. Entry i is spin i.
class Recorder : public sim::SpinObserver {
public:
    std::vector<Seen> spins;
    void onSpin(const rules::SpinPlay& spin, const rules::SteeringState& s, const rules::PlayState& p,
                const rules::RecordFigures& r) override {
        spins.push_back(seen(s, spin.tally, r, p));
    }
};

// The machine screen's own order with the process's lrand48 seeded by srand48:
// the press's bookkeeping, the three reels' extra times as they start, the
// steering, the settlement when they stop, free-spin mode once the award has
// shown, a level per idle frame, and the next press when the spin button is
// enabled.
std::vector<Seen> playedLikeTheScreen(int machine, int bet, int lines, long seed, int spins) {
    const sim::Machines& ms = sim_test::machines();
    const rules::SpinCore& core = ms.core(machine);
    ::srand48(seed);
    sim::FreshScreen fresh = sim::freshScreen(ms, machine, bet, lines, 0);
    // These are references into fresh, so the rule calls below all work on one shared state that
    // carries over from spin to spin.
    rules::PlayState& play = fresh.play;
    rules::RecordFigures& record = fresh.record;
    rules::SteeringState& steering = fresh.steering;
    // Balances are compared as absolute figures, so this loop has to start from the same coins as
    // the visit.
    record.coins = sim::kVisitCoins;
    std::vector<Seen> out;
    for (int n = 0; n < spins; ++n) {
        const rules::ButtonStates buttons =
            rules::buttonStates(machine, play.inFreeSpins, play.freeSpinsLeft, false, record.coins,
                                play.betPerLine, play.lineCount);
        // The loop presses on regardless, so a disabled button is only reported here. ASSERT_TRUE
        // would not compile, as it returns without a value and this function returns a vector.
        EXPECT_TRUE(buttons.spin);
        rules::bookSpinPress(play, record, 0);
        // The times themselves are thrown away, but drawing them advances the random sequence.
        // Without these three draws, or with them after the steering, the steering would get
        // different numbers and the stops would no longer match.
        for (int reel = 0; reel < 3; ++reel) (void)rules::drawReelExtraTime();
        rules::steerInto(steering, play, record, core.ladder());
        rules::SpinResult result;
        core.settle(steering, result);
        const rules::SettleTally tally =
            rules::settleLines(machine, play.betPerLine, result.lineWin, result.lineCount);
        rules::bookSettlement(play, record, tally, 0);
        // The mode is switched on after this spin's settlement, so it first affects the next
        // press: the spin that won the award is still booked as it was pressed.
        if (rules::entersFreeSpins(tally)) {
            play.inFreeSpins = true;
            play.freeSpinsWon = 0;
        }
        // Levels are taken before the record is copied, so level, exp and coins in the trace are
        // those after a level-up.
        rules::takeLevels(record, ms.levelThresholds());
        out.push_back(seen(steering, tally, record, play));
    }
    return out;
}

}  // namespace

// One visit with the game's seed plays the spins the machine screen plays
// after srand48 with that seed: the same stops, wins, free spins, balance,
// experience and income, spin after spin, at the lowest and the highest bet.
TEST(Visit, WithTheGamesSeedPlaysTheGamesSpins) {
    const sim::Machines& ms = sim_test::machines();
    const long seed = 1766620800;  // a clock's seconds, as the screen seeds
    for (int machine : sim::kMachineList) {
        const int configs[2][2] = {{1, 1}, {rules::maxBetFor(machine), rules::maxLinesFor(machine)}};
        for (const auto& c : configs) {
            sim::VisitSpec v;
            v.machine = machine;
            v.bet = c[0];
            v.lines = c[1];
            v.spins = 10000;
            v.seed = seed;
            Recorder rec;
            sim::RunStats stats;
            sim::playVisit(ms, v, stats, nullptr, &rec);
            const std::vector<Seen> game = playedLikeTheScreen(machine, c[0], c[1], seed, 10000);
            ASSERT_EQ(rec.spins.size(), game.size());
            // Stops at the first spin that differs; the state carries over, so later differences
            // would mostly be its consequences.
            for (size_t i = 0; i < game.size(); ++i)
                ASSERT_TRUE(rec.spins[i] == game[i])
                    << sim::machineKey(machine) << " bet " << c[0] << " spin " << i;
            EXPECT_GT(stats.won, 0);
        }
    }
}

// Holds because threadSeed returns the seed unchanged for index 0, so a single thread plays just
// what playVisit plays with that seed.
TEST(Visit, ARunWithASeedRepeatsAndOneThreadIsTheSeedsOwnVisit) {
    const sim::Machines& ms = sim_test::machines();
    sim::RunSpec spec;
    spec.machine = LEVEL_ANIMAL;
    spec.bet = 10;
    spec.lines = 3;
    spec.spins = 200000;
    spec.seed = 77;
    spec.threads = 1;
    const sim::RunStats one = sim::runParallel(ms, spec);
    sim::VisitSpec v;
    v.machine = spec.machine;
    v.bet = spec.bet;
    v.lines = spec.lines;
    v.spins = spec.spins;
    v.seed = spec.seed;
    sim::RunStats visit;
    sim::playVisit(ms, v, visit);
    EXPECT_EQ(one.won, visit.won);
    EXPECT_EQ(one.staked, visit.staked);
    EXPECT_EQ(one.jackpots, visit.jackpots);
    // So is a run of visits (the command line's --threads 1 --visit-spins).
    spec.visitSpins = v.visitSpins = 50;
    const sim::RunStats visitsOne = sim::runParallel(ms, spec);
    sim::RunStats visits;
    sim::playVisit(ms, v, visits);
    EXPECT_EQ(visitsOne.won, visits.won);
    EXPECT_EQ(visitsOne.forced, visits.forced);
    // Cutting the 200000 spins into visits of 50 must change the play; equal winnings would
    // suggest that visitSpins was ignored.
    EXPECT_NE(visits.won, visit.won);
    spec.visitSpins = 0;

    // With the visits fixed, the figures do not depend on how many threads play them.
    spec.streams = 8;
    spec.threads = 1;
    const sim::RunStats serial = sim::runParallel(ms, spec);
    spec.threads = 4;
    const sim::RunStats parallel = sim::runParallel(ms, spec);
    EXPECT_EQ(serial.won, parallel.won);
    EXPECT_EQ(serial.staked, parallel.staked);
    EXPECT_EQ(serial.forced, parallel.forced);
    EXPECT_EQ(serial.spins, spec.spins);
    // The batches go by stream and not by thread: this run had one thread, yet it has the batches
    // of all 8 streams.
    EXPECT_EQ(serial.batches.size(), 8u * sim::kBatchesPerThread);
}

// The interval's half width falls as 1 / sqrt(N): sixteen times the spins, a
// quarter of the width.
TEST(Visit, TheIntervalNarrowsAsOneOverTheRootOfTheSpins) {
    const sim::Machines& ms = sim_test::machines();
    for (int machine : {LEVEL_CLASSIC, LEVEL_PIRATES}) {
        sim::RunSpec spec;
        spec.machine = machine;
        spec.bet = rules::maxBetFor(machine);
        spec.lines = rules::maxLinesFor(machine);
        spec.seed = 5;
        spec.threads = 4;
        spec.streams = 8;
        spec.spins = 250000;
        // narrow holds the short run's half width, which is the larger of the two.
        const double narrow = sim::runParallel(ms, spec).rtpHalfWidth95();
        spec.spins *= 16;
        const sim::RunStats longRun = sim::runParallel(ms, spec);
        // The ideal ratio is the root of 16, which is 4. The half widths are themselves estimates
        // from random play, so the bounds below leave room on both sides.
        const double ratio = narrow / longRun.rtpHalfWidth95();
        EXPECT_GT(ratio, 3.0) << sim::machineKey(machine);
        EXPECT_LT(ratio, 5.3) << sim::machineKey(machine);
        EXPECT_GT(longRun.rtpHalfWidth95(), 0.0);
    }
}

// Feeds two hand-made spins to countSpin. The first stakes 10 and wins 50, a result of (50 - 10) /
// 10 = +4 stakes; the second is free and wins nothing, so it adds a spin but no stake and a result
// of 0. The return is 50 / 10 = 5.
TEST(Visit, CountsWhatASpinDid) {
    sim::RunStats s;
    rules::SteeringState steering;
    rules::SpinPlay spin;
    spin.press.paid = true;
    spin.press.stake = 10;
    spin.tally.win = 50;
    spin.tally.freeSpins = 3;
    spin.tally.freeSpinFlag = true;
    steering.forced = true;
    steering.awardIndex = 4;
    sim::countSpin(s, spin, steering, 10, 3.0);
    spin.press.paid = false;  // a free spin that wins nothing
    spin.tally = rules::SettleTally{};
    steering.forced = false;
    sim::countSpin(s, spin, steering, 10, 3.0);
    EXPECT_EQ(s.spins, 2);
    EXPECT_EQ(s.paidSpins, 1);
    EXPECT_EQ(s.staked, 10);
    EXPECT_EQ(s.won, 50);
    EXPECT_DOUBLE_EQ(s.rtp(), 5.0);
    EXPECT_EQ(s.hits, 1);
    EXPECT_EQ(s.freeSpinSpins, 1);
    EXPECT_EQ(s.freeSpinsGranted, 3);
    EXPECT_EQ(s.forced, 1);
    EXPECT_EQ(s.forcedByRung[4], 1);
    EXPECT_EQ(s.winBuckets[0], 1);
    EXPECT_EQ(s.winBuckets[sim::winBucket(50, 10)], 1);
    EXPECT_DOUBLE_EQ(s.sumResult, 4.0);  // +4 stakes, then 0
    // The results 4 and 0 have mean 2 and squared deviations 4 + 4 = 8; divided by n - 1 = 1, that
    // gives a standard deviation of the root of 8.
    EXPECT_DOUBLE_EQ(s.volatility(), std::sqrt(8.0));
}

// Bucket 0 is no win and bucket 1 a win below a quarter of the stake; from bucket 2 on, the lower
// edge is 2^(b - 4) stakes. So 9 of 5, or 1.8 stakes, falls in bucket 4, and 5000 stakes, between
// 4096 and 8192, in bucket 16. The last bucket takes whatever is larger.
TEST(Visit, WinBucketsDoubleFromAQuarterStake) {
    const struct {
        int64_t win, stake;
        int bucket;
    } cases[] = {{0, 5, 0},  {1, 5, 1},     {2, 5, 2},
                 {4, 5, 3},  {5, 5, 4},     {9, 5, 4},
                 {10, 5, 5}, {5000, 1, 16}, {1LL << 40, 1, sim::kWinBuckets - 1}};
    for (const auto& c : cases) {
        const int b = sim::winBucket(c.win, c.stake);
        EXPECT_EQ(b, c.bucket) << c.win << " of " << c.stake;
        // The edges are checked only for the doubling buckets; the first two and the open-ended
        // last one do not follow that pattern. A win exactly on an edge belongs to the upper
        // bucket, as 10 of 5 does.
        if (b >= 2 && b < sim::kWinBuckets - 1) {
            EXPECT_LE(sim::winBucketLow(b), static_cast<double>(c.win) / c.stake);
            EXPECT_GT(sim::winBucketLow(b + 1), static_cast<double>(c.win) / c.stake);
        }
    }
}
