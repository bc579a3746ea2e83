// One frame of the machine screen while its three reels spin and its lamps
// chase (Pirates, the busiest machine): the screen's tick and the director's
// frame without drawing, and the same frame drawn by SDL's software renderer
// at 480 x 800. Targets: at most 20 us headless, at most 4 ms rendered.
// Measured (RelWithDebInfo, one core of the build machine): 0.6 us headless,
// 1.4 ms rendered.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "play/TVRPlayScene.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace {

// The game on a fresh record, the Pirates screen on stage, its reels spinning.
class MachineStage {
public:
    MachineStage() {
        eng::setLogSink([](const std::string&) {});
        char dir[] = "/tmp/tovrana-bench-XXXXXX";
        dir_ = mkdtemp(dir) ? dir : "/tmp";
        eng::Clock::setManualSeconds(1766620800);
        eng::FileUtils::instance().setWritablePath(dir_);
        eng::FileUtils::instance().setSearchPaths({TOVRANA_ASSETS});
        GameDataMananger::resetForTesting();
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        eng::Application::setHasView(false);
        app_ = std::make_unique<GameApp>();
        app_->gameStates->setIsMusic(false);
        app_->gameStates->setCurrentCoinToday(100000);
        app_->setPlayType(LEVEL_PIRATES);
        scene_ = TVRPlayScene::scene();
        scene_->retain();
        eng::Director::instance().runWithScene(scene_);
        eng::Director::instance().mainLoop(1.0f / 60);
        screen_ = static_cast<TVRPlayScene*>(scene_->getChildren()[0]);
    }
    ~MachineStage() {
        eng::Director::instance().resetForTests();
        scene_->release();
        app_.reset();
        GameDataMananger::resetForTesting();
        eng::TextureCache::instance().removeAllTextures();
        eng::Clock::useSystem();
        eng::setLogSink(nullptr);
        if (dir_.rfind("/tmp/tovrana-bench-", 0) == 0) {
            std::string cmd = "rm -rf '" + dir_ + "'";
            if (std::system(cmd.c_str()) != 0) eng::log("BENCH: could not remove %s", dir_.c_str());
        }
    }
    // One frame; the reels are set spinning again whenever they have stopped
    // (without a press, so the lamps keep chasing).
    void frame() {
        if (!screen_->getReel(0)->getIsSpin())
            for (int i = 0; i < 3; ++i) screen_->getReel(i)->spin();
        eng::Director::instance().mainLoop(1.0f / 60);
    }
    eng::Scene* scene() const { return scene_; }
    TVRPlayScene* screen() const { return screen_; }

private:
    std::string dir_;
    std::unique_ptr<GameApp> app_;
    eng::Scene* scene_ = nullptr;
    TVRPlayScene* screen_ = nullptr;
};

void BM_MachineFrameHeadless(benchmark::State& state) {
    MachineStage stage;
    for (int i = 0; i < 30; ++i) stage.frame();
    const float y0 = stage.screen()->getReel(1)->getSymbolSprites()[0]->getPositionY();
    for (auto _ : state) stage.frame();
    state.counters["lampsChasing"] = stage.screen()->getLights().lightsStopped ? 0 : 1;
    state.counters["reelMoved"] = stage.screen()->getReel(1)->getSymbolSprites()[0]->getPositionY() != y0;
}
BENCHMARK(BM_MachineFrameHeadless)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MachineFrameRendered(benchmark::State& state) {
    MachineStage stage;
    desktop::OffscreenFrame frame(480, 800);
    frame.draw(stage.scene(), eng::Size(480, 800));  // uploads the textures once
    for (auto _ : state) {
        stage.frame();
        frame.draw(stage.scene(), eng::Size(480, 800));
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = double(frame.renderer()->quadsLastFrame());
}
BENCHMARK(BM_MachineFrameRendered)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
