// Start-up to the first home frame, headless, from a fresh data folder: the
// application object built and launched (first-run grant, the data file
// created), the splash's frames, the home screen built and its first frame
// run. Frames are run back to back (the splash's 0.5 s is game time, not
// waited for); sheets, textures and fonts are dropped before each run so
// every run loads them as a cold start does. Target: at most 300 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/TVRStartUp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/BMFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "platform/TVRTracker.h"
#include "screens/TVRMainScene.h"
#include "store/GameDataMananger.h"

namespace {

bool homeRunning() {
    eng::Scene* s = eng::Director::instance().getRunningScene();
    return s && !s->getChildren().empty() && dynamic_cast<TVRMainScene*>(s->getChildren().front());
}

void BM_StartupToFirstHomeFrame(benchmark::State& state) {
    eng::FileUtils::instance().setSearchPaths({TOVRANA_ASSETS});
    eng::setLogSink([](const std::string&) {});
    eng::Application::setHasView(false);
    eng::Application::setViewFactory([](const std::string&) {});
    TVRTracker::setBaseAddress("");
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        char tmpl[] = "/tmp/tovrana-startup-XXXXXX";
        std::string dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        eng::FileUtils::instance().setWritablePath(dir);
        GameDataMananger::resetForTesting();
        eng::Director::instance().resetForTests();
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::BMFont::removeUnusedFonts();
        eng::TextureCache::instance().removeAllTextures();
        state.ResumeTiming();

        TVRFillSceneTable();  // as the start-up hook does
        auto app = std::make_unique<GameApp>();
        app->applicationDidFinishLaunching();
        frames = 0;
        while (!homeRunning() && frames < 600) {
            eng::Director::instance().mainLoop(1.0f / 60);
            ++frames;
        }
        eng::Director::instance().mainLoop(1.0f / 60);  // the home screen's first frame

        state.PauseTiming();
        app.reset();
        eng::Director::instance().resetForTests();
        GameDataMananger::resetForTesting();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        state.ResumeTiming();
    }
    state.counters["frames_to_home"] = frames;
    eng::setLogSink(nullptr);
}
BENCHMARK(BM_StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
