#pragma once
// A clean process state for each application-object test: fresh data and
// writable directory, director, audio, wall clock, no platform side and no
// tracking address. The game's names and positions are read once a process
// (as a phone reads them once from its package): from the shipped set, before
// any test launches the game with no asset folder and leaves an empty mapping
// to every test after it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "app/GameApp.h"
#include "app/TVRResourceManager.h"
#include "app/TVRStartUp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/NativeBridge.h"
#include "platform/TVRTracker.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace app_test {

constexpr int64_t kLaunch = 1760000000;

class GameAppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        readNameMappingFromTheShippedSet();
        eng::Clock::setManualSeconds(kLaunch);
        TVRFillSceneTable();  // as the start-up hook does
        eng::FileUtils::instance().setWritablePath(dir_->path());
        GameDataMananger::resetForTesting();
        eng::Director::instance().resetForTests();
        eng::AudioEngine::instance().reset();
        eng::NativeBridge::setInstance(nullptr);
        TVRTracker::setBaseAddress("");
        eng::Application::setHasView(false);
        eng::Application::setViewFactory([this](const std::string& name) { viewNames_.push_back(name); });
    }
    void TearDown() override {
        app_.reset();
        eng::Director::instance().resetForTests();
        GameDataMananger::resetForTesting();
        eng::Application::setViewFactory(nullptr);
        eng::Application::setHasView(false);
        eng::AudioEngine::instance().reset();
        eng::FileUtils::instance().reset();
        eng::Clock::useSystem();
    }
    GameApp& make() {
        app_.reset();
        app_ = std::make_unique<GameApp>();
        return *app_;
    }
    GameApp& launch() {
        make();
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        return *app_;
    }
    // Ends this "process": the application goes and the data manager forgets
    // its files, as at the next start.
    void quit() {
        app_.reset();
        eng::Director::instance().resetForTests();
        GameDataMananger::resetForTesting();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.0f / 60);
    }
    GameDataMananger* data() { return GameDataMananger::sharedGameDataMananger(); }

    static void readNameMappingFromTheShippedSet() {
        const std::vector<std::string> saved = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({testing_support::assetDir()});
        TVRResourceManager::defaultResourceManager();
        eng::FileUtils::instance().setSearchPaths(saved);
    }

    // Created before SetUp() runs, which needs its path. A test may put a new directory here to
    // start again without data, and must then set the writable path again.
    std::unique_ptr<testing_support::TempDir> dir_ = std::make_unique<testing_support::TempDir>();
    std::unique_ptr<GameApp> app_;
    std::vector<std::string> viewNames_;
    testing_support::LogCapture log_;
};

}  // namespace app_test
