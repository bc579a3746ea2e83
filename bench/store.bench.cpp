// One player-record setter on the generation-0 path (flush, next generation,
// deletion) beside one bare archive write (print, deflate 9, encrypt, write
// one new file), in the same run. Target: the setter costs at most 2.5 bare
// writes.
//
// And one whole spin's bookkeeping, frame by frame as the machine screen does
// it (the press, 2.6 s of reels, the settlement, a one-second count-up, the
// second after it), once saving at every setter and once saving at frame
// ends. Target: the spin costs at most 4 bare writes when saving at frame
// ends, also when every archive is synced to the disk (the game's saves:
// data, rename and folder; the bare write is not synced). The ratios and
// the archive writes per spin are printed at the end.
// The archive writes' time depends on the disk: on a busy machine, run
//     bench_store --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true
// and the ratios are taken from the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"
#include "store/TVRGameStates.h"
#include "store/zipUtility.h"

namespace {

// A temporary directory for one benchmark, removed with its files.
struct BenchDir {
    BenchDir() {
        char templ[] = "/tmp/tovrana-bench-XXXXXX";
        path = ::mkdtemp(templ) ? templ : "/tmp";
    }
    ~BenchDir() { std::system(("rm -rf '" + path + "'").c_str()); }
    std::string path;
};

// Fills the record with every key a player's record has after some play.
void fillRecord(TVRGameStates& s) {
    s.setCurrentCoinToday(12345);
    s.setCurrentCoinHistory(500);
    s.setPlayCountToday(17);
    s.setCoinWinLoseToday(-220);
    s.setFreeSpinToday(2);
    s.setJackpotToday(0);
    s.setPlayCountHistory(1877);
    s.setCoinWinLoseHistory(11845);
    s.setFreeSpinHistory(40);
    s.setJackpotHistory(3);
    s.setcurPlayTime(1766400000);
    s.setFirstEnterMain(false);
    s.setRunCount(31);
    s.setLastBonusTime(1766403600);
    s.setExp(4410);
    s.setLevel(6);
    s.setHeightScores(20500);
    s.setClassicAward(1200);
    s.setFruitAward(2600);
    s.setAnimalAward(4100);
    s.setPiratesAward(9800);
    s.setClassicIncome(4000);
    s.setFruitIncome(3100);
    s.setAnimalIncome(900);
    s.setPiratesIncome(15000);
    s.setClassicAwardIndex(2);
    s.setFruitAwardIndex(1);
    s.setAnimalAwardIndex(3);
    s.setPiratesAwardIndex(1);
    s.setUpdateVer110(true);
    s.setIsMusic(true);
    s.setIsShark(false);
    s.saveCurrentGameStates("menu_game_states", "3,1;5,2;7,0");
    s.saveCurrentGameStates("class_game_states", "1,0;4,2;2,1|3|1|0");
    s.saveCurrentGameStates("fruit_game_states", "6,1;3,0;9,2|5|1|0");
    s.saveCurrentGameStates("animal_game_states", "2,2;8,1;1,0|10|3|0");
    s.saveCurrentGameStates("pirates_game_states", "4,0;0,1;11,2|15|5|2");
}

void openSecondLaunch(const std::string& dir, bool durable) {
    GameDataMananger::resetForTesting();
    GameDataSettings settings;
    settings.dataDir = dir;
    settings.durableWrites = durable;
    GameDataMananger::configure(settings);
    TVRGameStates states;
    fillRecord(states);
    // A new launch: generation 0 is the newest file, the case of every launch but the first.
    GameDataMananger::resetForTesting();
    GameDataMananger::configure(settings);
    states.setCurrentCoinToday(12346);  // first write of the launch: adds the counter
}

void setterOnGeneration0(benchmark::State& state, bool durable) {
    eng::setLogSink([](const std::string&) {});
    BenchDir dir;
    openSecondLaunch(dir.path, durable);
    GameDataMananger* m = GameDataMananger::sharedGameDataMananger();
    if (m->currentName() != m->generations().names[0]) state.SkipWithError("not on the generation-0 path");
    TVRGameStates states;
    int coins = 20000;
    for (auto _ : state) states.setCurrentCoinToday(++coins);
    GameDataMananger::resetForTesting();
    eng::setLogSink({});
}

void BM_SetterGeneration0(benchmark::State& state) {
    setterOnGeneration0(state, false);
}
void BM_SetterGeneration0Durable(benchmark::State& state) {
    setterOnGeneration0(state, true);
}

void BM_BareArchiveWrite(benchmark::State& state) {
    eng::setLogSink([](const std::string&) {});
    BenchDir dir;
    openSecondLaunch(dir.path, false);
    GameDataOperate* doc = GameDataMananger::sharedGameDataMananger()->document();
    const std::string path = dir.path + "/bare.xml";
    int coins = 20000;
    for (auto _ : state) {
        // The document changes as a setter would change it, so nothing is reused.
        doc->setIntegerForKey("coin_current_today", ++coins);
        const std::string text = doc->printedDocument();
        zipUtility zip;
        zip.createZipFile(path, GameDataSettings::defaultAppId());
        zip.addFileToZipWithMemory(text.data(), text.size(), "bare.xml");
        if (!zip.closeZipFile()) state.SkipWithError("write failed");
    }
    GameDataMananger::resetForTesting();
    eng::setLogSink({});
}

constexpr double kFrame = 1.0 / 60;
constexpr int kBet = 3;   // Classic, bet 3 on its one line
constexpr int kWin = 90;  // more than 60 coins: the count-up runs its full second

void frameEnd(GameDataMananger& m, int frames = 1) {
    for (int i = 0; i < frames; ++i) m.frameEnded(kFrame);
}

// The record's side of one spin. The tick's last step (the high score) runs
// on every frame; it writes only when the balance passes the high score.
void playOneSpin(TVRGameStates& s, GameDataMananger& m) {
    auto tickEnd = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            s.setHeightScores(s.getCurrentCoinToday());
            frameEnd(m);
        }
    };
    // The press: today's and all-time result, income, award counter, balance, experience.
    const int stake = kBet;
    if (eng::Clock::nowSeconds() - s.getcurPlayTime() < 86400)
        s.setCoinWinLoseToday(s.getCoinWinLoseToday() - stake);
    s.setCoinWinLoseHistory(s.getCoinWinLoseHistory() - stake);
    s.setClassicIncome(s.getClassicIncome() + stake);
    s.setClassicAward(s.getClassicAward() + stake);
    const int before = s.getCurrentCoinToday() - stake;
    s.setCurrentCoinToday(before);
    s.setExp(s.getExp() + kBet);
    tickEnd(1);
    tickEnd(156);  // the reels stop after about 2.6 s
    // The settlement.
    if (eng::Clock::nowSeconds() - s.getcurPlayTime() < 86400) {
        s.setPlayCountToday(s.getPlayCountToday() + 1);
        s.setCoinWinLoseToday(s.getCoinWinLoseToday() + kWin);
    }
    s.setCurrentCoinToday(s.getCurrentCoinToday() + kWin);
    s.setPlayCountHistory(s.getPlayCountHistory() + 1);
    s.setCoinWinLoseHistory(s.getCoinWinLoseHistory() + kWin);
    s.setHeightScores(s.getCurrentCoinToday());
    s.setClassicIncome(s.getClassicIncome() - kWin);
    s.setClassicAward(s.getClassicAward() - kWin);
    tickEnd(1);
    // The count-up: one coin a frame, the rest after one second.
    float elapsed = 0;
    for (int shown = 0; shown < kWin;) {
        elapsed += static_cast<float>(kFrame);
        shown = elapsed >= 1.0f ? kWin : shown + 1;
        s.setCurrentCoinToday(before + shown);
        tickEnd(1);
    }
    tickEnd(60);  // idle until the next press; what waits is saved meanwhile
}

void spinBookkeeping(benchmark::State& state, GameDataMananger::WriteTiming timing, bool durable = false) {
    eng::setLogSink([](const std::string&) {});
    BenchDir dir;
    openSecondLaunch(dir.path, durable);
    GameDataMananger::setWriteTiming(timing);
    GameDataMananger* m = GameDataMananger::sharedGameDataMananger();
    uint64_t writes = 0;
    m->document()->setWriteObserver([&writes](const std::string&, bool ok) { writes += ok; });
    TVRGameStates states;
    playOneSpin(states, *m);  // the launch's first save (which adds a counter) is not a spin's
    writes = 0;
    const uint64_t savesBefore = m->saveCount();
    for (auto _ : state) playOneSpin(states, *m);
    const double spins = static_cast<double>(state.iterations());
    state.counters["archive_writes_per_spin"] = static_cast<double>(writes) / spins;
    state.counters["saves_per_spin"] = static_cast<double>(m->saveCount() - savesBefore) / spins;
    GameDataMananger::resetForTesting();
    eng::setLogSink({});
}

void BM_SpinSavingAtEverySetter(benchmark::State& state) {
    spinBookkeeping(state, GameDataMananger::WriteTiming::AtOnce);
}
void BM_SpinSavingAtFrameEnds(benchmark::State& state) {
    spinBookkeeping(state, GameDataMananger::WriteTiming::AtFrameEnd);
}
// As the game saves: at frame ends, each archive synced to the disk with its folder.
void BM_SpinSavingAtFrameEndsDurable(benchmark::State& state) {
    spinBookkeeping(state, GameDataMananger::WriteTiming::AtFrameEnd, true);
}

BENCHMARK(BM_SetterGeneration0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareArchiveWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetterGeneration0Durable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinSavingAtEverySetter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinSavingAtFrameEnds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpinSavingAtFrameEndsDurable)->Unit(benchmark::kMicrosecond);

// Prints the ratio of the setter to the bare write once both have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            // With repetitions, the medians (the single runs come first and are overwritten).
            const bool single = r.run_type == Run::RT_Iteration && r.iterations > 0;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (!single && !median) continue;
            const std::string name = r.run_name.function_name;
            micros_[name] = r.GetAdjustedRealTime();
            auto w = r.counters.find("archive_writes_per_spin");
            if (w != r.counters.end()) writes_[name] = w->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto s = micros_.find("BM_SetterGeneration0");
        auto b = micros_.find("BM_BareArchiveWrite");
        if (s != micros_.end() && b != micros_.end() && b->second > 0) {
            std::printf("setter %.1f us, bare archive write %.1f us: ratio %.2f (target <= 2.50)\n",
                        s->second, b->second, s->second / b->second);
        }
        for (const char* name :
             {"BM_SpinSavingAtEverySetter", "BM_SpinSavingAtFrameEnds", "BM_SpinSavingAtFrameEndsDurable"}) {
            auto spin = micros_.find(name);
            if (spin == micros_.end() || b == micros_.end() || b->second <= 0) continue;
            std::printf("%s: %.1f us a spin = %.2f bare archive writes%s; %.1f archive writes a spin\n", name,
                        spin->second, spin->second / b->second,
                        std::string(name) == "BM_SpinSavingAtEverySetter" ? "" : " (target <= 4)",
                        writes_[name]);
        }
    }

private:
    std::map<std::string, double> micros_;
    std::map<std::string, double> writes_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
