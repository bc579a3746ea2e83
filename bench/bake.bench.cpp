// A clean bake of the whole packaged asset set on two worker threads: the
// baker executable of this build tree run into an empty folder. Target: well
// under a minute.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"

namespace {

void BM_CleanBakeOnTwoThreads(benchmark::State& state) {
    std::string assets = TOVRANA_ASSETS;
    std::string baker = assets + "/../tools/baker/tovrana_baker";
    std::string source = std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/bench/")) + "/assets";
    if (!eng::FileUtils::isFileExist(baker)) {
        state.SkipWithError("no baker in this build tree");
        return;
    }
    std::string out = "/tmp/tovrana_bake_bench_" + std::to_string(getpid());
    for (auto _ : state) {
        std::string cmd = "rm -rf '" + out + "' && '" + baker + "' --jobs 2 --manifest '" + source +
                          "/bake_manifest.txt' --source '" + source + "' --out '" + out +
                          "' > /dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("bake failed");
    }
    std::system(("rm -rf '" + out + "'").c_str());
}
BENCHMARK(BM_CleanBakeOnTwoThreads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
