#pragma once
// A run of spins on a machine from a fresh record, as the simulator plays it:
// bet and lines fixed, the spin pressed each time the screen is idle, a
// balance that never runs out, level-ups that do not stop play. Either one
// endless visit of the machine screen or visits of a fixed number of spins,
// each a new screen built an hour after the last (the player leaves through
// the back button and comes back). Each spin is rules::playOneSpin with the
// run's own lrand48-family generator installed on the calling thread, seeded
// like the screen's srand48 of its clock, so a run with the game's seed plays
// exactly the game's spins.
#include <atomic>
#include <cstdint>

#include "RunStats.h"
#include "SimMachines.h"
#include "rules/SpinPlay.h"

namespace sim {

// Seconds between the screens of two visits, fixed or drawn.
constexpr long kVisitGap = 3600;
constexpr long kGapLow = 1800;
constexpr long kGapHigh = 5400;  // excluded

// The next drawn gap, in seconds, from a generator state of its own.
long drawnGap(uint64_t& state);

struct VisitSpec {
    int machine = LEVEL_CLASSIC;
    int bet = 1;
    int lines = 1;
    int64_t spins = 0;
    // The clock (seconds) the first screen is built at, which seeds it; visit v
    // is built visitGap seconds after visit v - 1.
    long seed = 0;
    // Seconds between two visits' screens; 0: a gap from kGapLow to kGapHigh
    // seconds for each, drawn from the seed by a generator of its own. The
    // screen seeds srand48 with its clock, and the draws' low bits follow the
    // seed's low bits: with a fixed gap (an hour is 16 x 225 s) successive
    // visits repeat the same low bits in every draw, which a player's own
    // comings and goings do not.
    long visitGap = kVisitGap;
    // Spins per visit; 0: one endless visit. A new visit starts on the rung
    // the record stores (the screen reads it and never writes it back) with
    // the income, the bet, the lines and any free spins still owed as the last
    // visit left them (the screen's restore point keeps the free spins).
    int64_t visitSpins = 0;
    int storedRung = 1;      // the record's award rung; its default
    int64_t batchSpins = 0;  // spins per batch of the interval; 0 none
    bool trace = false;      // record checkpoints of the running return
};

// Called after every spin with what it did and the state it left.
class SpinObserver {
public:
    virtual ~SpinObserver() = default;
    virtual void onSpin(const rules::SpinPlay& spin, const rules::SteeringState& steering,
                        const rules::PlayState& play, const rules::RecordFigures& record) = 0;
};

// The visit's starting balance; it is topped up long before it could run out.
constexpr int kVisitCoins = 1 << 30;

// The figures of a fresh record on machine (800 coins, level 1, income 0,
// the award counter's default) at the time now.
rules::RecordFigures freshRecord(const Machines& machines, int machine, int64_t now);

// What a machine screen built over a fresh record holds: the bet and lines
// chosen, no free spins, the steering on rung 1.
struct FreshScreen {
    rules::PlayState play;
    rules::RecordFigures record;
    rules::SteeringState steering;
};
FreshScreen freshScreen(const Machines& machines, int machine, int bet, int lines, int64_t now);

// Plays spec.spins spins into out; done (when given) grows as spins are made.
void playVisit(const Machines& machines, const VisitSpec& spec, RunStats& out,
               std::atomic<int64_t>* done = nullptr, SpinObserver* observer = nullptr);

// Counts one settled spin into out (stake: bet x lines).
void countSpin(RunStats& out, const rules::SpinPlay& spin, const rules::SteeringState& steering,
               int64_t stake, double seconds);

}  // namespace sim
