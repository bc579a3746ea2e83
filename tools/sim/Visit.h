#pragma once
// One long visit of a machine screen from a fresh record, as the simulator
// plays it: bet and lines fixed, the spin pressed each time the screen is
// idle, a balance that never runs out, level-ups that do not stop play. Each
// spin is rules::playOneSpin with this visit's own lrand48-family generator
// installed on the calling thread, seeded like srand48(seed), so one visit
// with the game's seed plays exactly the game's spins.
#include <atomic>
#include <cstdint>

#include "RunStats.h"
#include "SimMachines.h"
#include "rules/SpinPlay.h"

namespace sim {

struct VisitSpec {
    int machine = LEVEL_CLASSIC;
    int bet = 1;
    int lines = 1;
    int64_t spins = 0;
    long seed = 0;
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
