// Spins per second of the pure rule core, one machine per benchmark, at the
// machine's maximum lines and bet: the three reels' extra-time draws, the
// steering, the resting pictures and the match of every played line (a spin
// press as the machine screen makes it, without reels or scene). Targets on
// one core: 5 M/s Classic, 2 M/s Pirates at 5 lines. Reported as items/s.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "rules/SpinCore.h"
#include "rules/TVRConfig.h"

namespace {

TVRConfig& shippedConfig() {
    static TVRConfig* config = [] {
        eng::FileUtils::instance().setSearchPaths({TOVRANA_ASSETS});
        return new TVRConfig();
    }();
    return *config;
}

void spinCore(benchmark::State& state, int machine, int lines) {
    TVRConfig& config = shippedConfig();
    const MachineTable* table = config.tableForLevel(machine);
    if (!table || table->m == 0) {
        state.SkipWithError("machine lists not found in the packaged assets");
        return;
    }
    rules::SpinCore core(machine, *table, rules::ladderFromConfig(config, machine));
    rules::SteeringState s;
    s.machine = machine;
    s.betPerLine = rules::topRungBet(machine);
    s.lineCount = lines;
    rules::SpinResult result;
    ::srand48(1);
    long long paid = 0;
    for (auto _ : state) {
        s.income += s.betPerLine * s.lineCount;
        core.spin(s, result);
        int win = 0;
        for (int l = 0; l < result.lineCount; ++l) win += result.lineWin[l];
        s.income -= win * s.betPerLine;  // keeps the ladder where play keeps it
        paid += win;
        benchmark::DoNotOptimize(result);
    }
    benchmark::DoNotOptimize(paid);
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK_CAPTURE(spinCore, Classic_1line, LEVEL_CLASSIC, 1);
BENCHMARK_CAPTURE(spinCore, Fruit_1line, LEVEL_FRUIT, 1);
BENCHMARK_CAPTURE(spinCore, Animal_3lines, LEVEL_ANIMAL, 3);
BENCHMARK_CAPTURE(spinCore, Pirates_5lines, LEVEL_PIRATES, 5);

BENCHMARK_MAIN();
