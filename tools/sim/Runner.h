#pragma once
// Runs on every core: a long visit split into one visit per thread, and a set
// of sessions from a fresh record shared out among the threads. Thread k of a
// run seeded with S plays with threadSeed(S, k); thread 0 with S itself, so a
// one-thread run is the game's own sequence.
#include <cstdint>
#include <vector>

#include "Progress.h"
#include "RunStats.h"
#include "SimMachines.h"
#include "Visit.h"

namespace sim {

long threadSeed(long seed, int thread);
int defaultThreads();

struct RunSpec {
    int machine = LEVEL_CLASSIC;
    int bet = 1;
    int lines = 1;
    int64_t spins = 0;
    long seed = 0;
    int64_t visitSpins = 0;     // spins per visit (VisitSpec); 0: endless
    long visitGap = kVisitGap;  // seconds between visits (VisitSpec); 0: drawn
    int threads = 1;
    // Independent runs the spins are split into (each from a fresh record,
    // seeded threadSeed(seed, k)); 0: one per thread. A fixed count makes a
    // run's figures the same on any machine.
    int streams = 0;
    bool trace = false;  // per-run checkpoints (perThread receives them)
};

// Batches per visit for the interval.
constexpr int kBatchesPerThread = 100;

// The merged figures; perThread (when given) receives each visit's own.
RunStats runParallel(const Machines& machines, const RunSpec& spec, Progress* progress = nullptr,
                     std::vector<RunStats>* perThread = nullptr);

struct SessionSpec {
    int machine = LEVEL_CLASSIC;
    int bet = 1;
    int lines = 1;
    int sessions = 1000;
    long seed = 0;
    int threads = 1;
    int64_t maxSpins = 1000000;  // a session still going then is cut off
    int keepPaths = 0;           // the first keepPaths sessions keep their balance path
};

// Level reached during a session: when (spins and seconds since the start).
constexpr int kMaxTrackedLevel = 12;

struct SessionResult {
    int64_t spins = 0;
    double seconds = 0;
    bool cutOff = false;  // still playing at maxSpins
    int finalLevel = 1;
    int64_t spinsAtLevel[kMaxTrackedLevel + 1] = {};  // -1: not reached; [1] = 0
    double secondsAtLevel[kMaxTrackedLevel + 1] = {};
    int64_t largestWin = 0;
    std::vector<int> balance;  // balance after each spin (start first), when kept
};

// One session: a fresh record (800 coins, level 1) on the machine, spin
// pressed while the spin button is enabled at this bet and lines; ends when
// the coins no longer cover the stake and no free spins are owed.
SessionResult playSession(const Machines& machines, const SessionSpec& spec, long seed, bool keepPath);

// spec.sessions sessions; session i uses threadSeed(spec.seed, i) whatever
// the thread count.
std::vector<SessionResult> runSessions(const Machines& machines, const SessionSpec& spec,
                                       Progress* progress = nullptr);

}  // namespace sim
