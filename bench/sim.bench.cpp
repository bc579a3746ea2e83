// Whole-rule spins per second as the simulator plays them: the spin press's
// bookkeeping, the reels' extra-time draws, the steering, the settlement with
// free spins and jackpots, the level-ups and the simulator's own counting, at
// each machine's highest bet and lines. One benchmark thread per core, each
// with its own generator (real time, so items/s is the whole machine's rate).
// Targets: at least 5 M/s on one core, and at least 0.8 x linear across cores;
// in visits of 10 spins as fast per spin as in one endless visit.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <thread>

#include "SimMachines.h"
#include "Visit.h"
#include "rules/BetRules.h"

namespace {

const sim::Machines& machines() {
    static std::unique_ptr<sim::Machines> loaded = [] {
        std::string why;
        auto m = sim::Machines::load(TOVRANA_ASSETS, &why);
        return m;
    }();
    return *loaded;
}

constexpr int64_t kChunk = 4096;

void wholeRuleSpins(benchmark::State& state, int machine, int64_t visitSpins) {
    if (!machines().config().tableForLevel(machine)) {
        state.SkipWithError("machine lists not found in the packaged assets");
        return;
    }
    sim::VisitSpec v;
    v.machine = machine;
    v.bet = rules::maxBetFor(machine);
    v.lines = rules::maxLinesFor(machine);
    v.spins = kChunk;
    v.seed = 1 + state.thread_index();
    v.batchSpins = kChunk / 8;
    v.visitSpins = visitSpins;
    v.visitGap = 0;
    sim::RunStats stats;
    for (auto _ : state) {
        sim::playVisit(machines(), v, stats);
        v.seed += 1000;
    }
    benchmark::DoNotOptimize(stats.won);
    state.SetItemsProcessed(state.iterations() * kChunk);
}

int cores() {
    unsigned n = std::thread::hardware_concurrency();
    return n ? static_cast<int>(n) : 1;
}

void spinsOn(benchmark::internal::Benchmark* b) {
    b->Threads(1)->Threads(std::min(4, cores()))->Threads(cores())->UseRealTime();
}

}  // namespace

BENCHMARK_CAPTURE(wholeRuleSpins, Classic, LEVEL_CLASSIC, 0)->Apply(spinsOn);
BENCHMARK_CAPTURE(wholeRuleSpins, Fruit, LEVEL_FRUIT, 0)->Apply(spinsOn);
BENCHMARK_CAPTURE(wholeRuleSpins, Animal, LEVEL_ANIMAL, 0)->Apply(spinsOn);
BENCHMARK_CAPTURE(wholeRuleSpins, Pirates, LEVEL_PIRATES, 0)->Apply(spinsOn);
// In visits of 10 spins, each a new screen (reseeded, back on the stored
// rung): target no slower per spin than the endless visit above.
BENCHMARK_CAPTURE(wholeRuleSpins, ClassicVisitsOf10, LEVEL_CLASSIC, 10)->Threads(1)->UseRealTime();
BENCHMARK_CAPTURE(wholeRuleSpins, PiratesVisitsOf10, LEVEL_PIRATES, 10)->Threads(1)->UseRealTime();

BENCHMARK_MAIN();
