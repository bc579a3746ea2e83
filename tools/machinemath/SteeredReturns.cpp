/*
 * Measures by simulation what the award ladder does to a machine's returns. One sampleSteering
 * plays a single seeded run through playOneSpin and reads the outcome from the steering state
 * afterwards; the other adds up a fixed set of such runs with operator+=.
 */
#include "SteeredReturns.h"

#include <climits>
#include <cstdlib>

#include "rules/SpinPlay.h"

namespace rules {

namespace {

// Levels do not touch the figures: none is ever reached.
constexpr LevelThresholds kLevelThresholds{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX};
constexpr int kEndlessCoins = 1000000000;

}  // namespace

SteeredFigures& SteeredFigures::operator+=(const SteeredFigures& o) {
    spins += o.spins;
    staked += o.staked;
    paid += o.paid;
    forced += o.forced;
    for (int r = 0; r < kMaxRungs; ++r) {
        forcedByRung[r] += o.forcedByRung[r];
        climbedByRung[r] += o.climbedByRung[r];
    }
    return *this;
}

// With 3 forced and 1 climbed the share is 0.75; a rung out of range gives 0.
double SteeredFigures::forcingShare(int rung) const {
    if (rung < 1 || rung > kMaxRungs) return 0.0;
    int64_t decided = forcedByRung[rung - 1] + climbedByRung[rung - 1];
    return decided > 0 ? double(forcedByRung[rung - 1]) / double(decided) : 0.0;
}

SteeredFigures sampleSteering(const SpinCore& core, int bet, int lines, int spins, long seed) {
    ::srand48(seed);
    SteeredFigures f;
    SteeringState steering;
    steering.machine = core.machine();
    PlayState play;
    play.machine = core.machine();
    play.betPerLine = bet;
    play.lineCount = lines;
    play.shownBet = bet;
    RecordFigures record;
    for (int i = 0; i < spins; ++i) {
        // Refilled before each spin, so stakes cannot drain the balance and wins cannot pile up in
        // it.
        record.coins = kEndlessCoins;
        SpinPlay out;
        // Read before the spin, because playOneSpin moves the index and a climb shows only as the
        // difference.
        const int rungBefore = steering.awardIndex;
        playOneSpin(core, steering, play, record, 0, kLevelThresholds, out);
        f.spins += 1;
        // Free spins add no stake, though their wins count in paid below.
        if (out.press.paid) f.staked += out.press.stake;
        f.paid += out.tally.win;
        const int rung = steering.awardIndex;
        if (steering.forced) {
            f.forced += 1;
            // A rung that forces stays the current one.
            if (rung >= 1 && rung <= kMaxRungs) f.forcedByRung[rung - 1] += 1;
        } else if (rung == rungBefore + 1 && rungBefore >= 1 && rungBefore <= kMaxRungs) {
            // (The rung only falls before it decides, so one step up is this rung's climb.)
            f.climbedByRung[rungBefore - 1] += 1;
        }
    }
    return f;
}

SteeredFigures sampleSteering(const SpinCore& core, int bet, int lines, SteeredFigures* perRun) {
    SteeredFigures sum;
    for (int run = 0; run < kSampleRuns; ++run) {
        // Seeds run from 1, so each run can be repeated alone, and perRun keeps the runs apart for
        // measuring their spread.
        SteeredFigures one = sampleSteering(core, bet, lines, kSampleSpins, run + 1);
        if (perRun) perRun[run] = one;
        sum += one;
    }
    return sum;
}

}  // namespace rules
