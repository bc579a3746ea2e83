#pragma once
// What the steering makes of a machine over many spins: the share of the
// stakes paid back and the share of spins it forced, measured by playing the
// spins as the machine screen does (SpinPlay) from a fresh record. The design
// tool prints these per bet; the rule tests pin them. Uses and reseeds the
// process-wide lrand48 generator; one thread at a time.
#include <cstdint>

#include "rules/MachineFacts.h"
#include "rules/SpinCore.h"

namespace rules {

struct SteeredFigures {
    int64_t spins = 0;
    int64_t staked = 0;                    // coins the paid spins staked
    int64_t paid = 0;                      // coins won, free spins' wins included
    int64_t forced = 0;                    // spins whose stops were a forced combination
    int64_t forcedByRung[kMaxRungs] = {};  // of those, by the rung that forced (rung 1 first)
    // Spins that reached a rung's threshold and climbed to the next rung
    // instead of forcing, by that rung: with forcedByRung, how often each
    // rung's chance came up.
    int64_t climbedByRung[kMaxRungs] = {};

    // forcedByRung / (forcedByRung + climbedByRung) of rung (1-based); 0 when it never decided.
    double forcingShare(int rung) const;

    // paid / staked; 0 before any stake.
    double returnRate() const { return staked > 0 ? double(paid) / double(staked) : 0.0; }
    // forced / spins; 0 before any spin.
    double forcingRate() const { return spins > 0 ? double(forced) / double(spins) : 0.0; }
    SteeredFigures& operator+=(const SteeredFigures& o);
};

// The sample the design tool prints and the rule tests pin: runs of
// kSampleSpins spins from a fresh record, seeds 1 … kSampleRuns. Many short
// runs climb the award ladder many times, so every rung gets to force.
constexpr int kSampleRuns = 32;
constexpr int kSampleSpins = 5000;

// Plays `spins` spins of core's machine at bet per line `bet` and `lines`
// lines (free spins included as they come), from income 0 and rung 1, with a
// balance that never runs out, after srand48(seed).
SteeredFigures sampleSteering(const SpinCore& core, int bet, int lines, int spins, long seed);

// The sum of the kSampleRuns runs of kSampleSpins spins at bet and lines;
// perRun, when given, receives each run's figures (kSampleRuns entries).
SteeredFigures sampleSteering(const SpinCore& core, int bet, int lines, SteeredFigures* perRun = nullptr);

}  // namespace rules
