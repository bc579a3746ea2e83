#pragma once
// A launched game on the shipped assets for the menu screen tests: fresh
// data folder, manual wall clock, the application object launched and the
// splash run through to the home screen. Input goes in as the window sends it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "app/GameAppTestSupport.h"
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

// The first node of type T in root's tree (root included), depth first.
template <class T>
T* findNode(eng::Node* root) {
    if (!root) return nullptr;
    if (T* t = dynamic_cast<T*>(root)) return t;
    for (eng::Node* child : root->getChildren())
        if (T* t = findNode<T>(child)) return t;
    return nullptr;
}

class ScreenFixture : public app_test::GameAppFixture {
protected:
    void SetUp() override {
        app_test::GameAppFixture::SetUp();
        TVRPlayLayer::isTouchDown = false;
    }
    void TearDown() override {
        app_test::GameAppFixture::TearDown();
        TVRPlayLayer::isTouchDown = false;
        eng::AutoreleasePool::current().drain();
    }

    // Launches (the first-run grant applies) and runs the splash to the home screen.
    GameApp& launch() {
        app_test::GameAppFixture::launch();
        frames(40);
        return *app_;
    }
    // Frames of 1/60 s, the wall clock moving with them.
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
};

}  // namespace screen_test
