#pragma once
// A launched game on the shipped assets for the menu screen tests: fresh
// data folder, manual wall clock, the application object launched and the
// splash run through to the home screen. Input goes in as the window sends it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/GameApp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/NativeBridge.h"
#include "engine/Scene.h"
#include "platform/TVRTracker.h"
#include "play/TVRPlayLayer.h"
#include "rules/RulesTestSupport.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace screen_test {

constexpr int64_t kLaunch = 1760000000;

// The first node of type T in root's tree (root included), depth first.
template <class T>
T* findNode(eng::Node* root) {
    if (!root) return nullptr;
    if (T* t = dynamic_cast<T*>(root)) return t;
    for (eng::Node* child : root->getChildren())
        if (T* t = findNode<T>(child)) return t;
    return nullptr;
}

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Clock::setManualSeconds(kLaunch);
        eng::FileUtils::instance().setWritablePath(dir_->path());
        GameDataMananger::resetForTesting();
        eng::Director::instance().resetForTests();
        eng::AudioEngine::instance().reset();
        eng::NativeBridge::setInstance(nullptr);
        TVRTracker::setBaseAddress("");
        TVRPlayLayer::isTouchDown = false;
        eng::Application::setHasView(false);
        eng::Application::setViewFactory([](const std::string&) {});
    }
    void TearDown() override {
        app_.reset();
        eng::Director::instance().resetForTests();
        GameDataMananger::resetForTesting();
        eng::Application::setViewFactory(nullptr);
        eng::Application::setHasView(false);
        eng::AudioEngine::instance().reset();
        eng::Clock::useSystem();
        TVRPlayLayer::isTouchDown = false;
        eng::AutoreleasePool::current().drain();
    }

    // Launches (the first-run grant applies) and runs the splash to the home screen.
    GameApp& launch() {
        app_ = std::make_unique<GameApp>();
        EXPECT_TRUE(app_->applicationDidFinishLaunching());
        frames(40);
        return *app_;
    }
    // Ends this process and starts the next one on the same data.
    GameApp& relaunch() {
        app_.reset();
        eng::Director::instance().resetForTests();
        GameDataMananger::resetForTesting();
        return launch();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Director::instance().mainLoop(1.0f / 60);
            eng::Clock::advance(1000000 / 60);
        }
    }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    TVRGameStates& record() { return *app_->gameStates; }
    int currentLayer() { return app_->config->getcurrentLayer(); }

    // The running scene's screen layer, when it is a T.
    template <class T>
    T* screen() {
        eng::Scene* s = eng::Director::instance().getRunningScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front());
    }
    template <class T>
    T* find() {
        return findNode<T>(eng::Director::instance().getRunningScene());
    }
    eng::EventDispatcher& input() { return eng::Director::instance().getEventDispatcher(); }
    void backKey() {
        input().injectKeyPressed(eng::kKeyBack);
        input().injectKeyReleased(eng::kKeyBack);
    }
    void tap(eng::Vec2 at) { input().injectTap(1, at); }
    // A tap on a node's centre, in design space.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        eng::Size s = node->getContentSize();
        tap(node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }

    rules_test::ShippedAssets assets_;
    std::unique_ptr<testing_support::TempDir> dir_ = std::make_unique<testing_support::TempDir>();
    std::unique_ptr<GameApp> app_;
};

}  // namespace screen_test
