// The game's script commands on the desktop: tap-item taps where the game's
// own resource manager places the named item, and names a missing one.
#include "desktop/game/GameRegistration.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "app/TVRResourceManager.h"
#include "desktop/host/HostHooks.h"
#include "desktop/script/ScriptRunner.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"

namespace {

// Runs single script lines against the real command table, with a host that does nothing beyond
// reporting a 1/60 second frame. The fixture points the engine at the packaged assets, starts an
// empty scene and registers the game's commands; run() then alternates between the script runner
// and the director's main loop until the script ends or fails. The test compares the touch seen by
// an extra listener with the position the resource manager reports.
class NoHost : public desktop::ScriptHost {
public:
    double frameInterval() const override { return 1.0 / 60; }
    std::string screenshot(const std::string&) override { return ""; }
    void enterBackground() override {}
    void enterForeground() override {}
    void shake() override {}
    void requestQuit() override {}
    std::string outputPath(const std::string& name) const override { return name; }
};

class GameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // The search paths live in a shared FileUtils, so the old list is kept here and put back
        // in TearDown; otherwise later tests would go on looking in the asset folder.
        saved_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({testing_support::assetDir()});
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        eng::Director::instance().runWithScene(eng::Scene::create());
        desktop::registerGame();
    }
    void TearDown() override {
        desktop::setAppFactory(nullptr);
        eng::Director::instance().resetForTests();
        eng::FileUtils::instance().setSearchPaths(saved_);
    }

    // Runs one script line; the error, "" when it ran.
    std::string run(const std::string& line) {
        desktop::ScriptRunner r(desktop::scriptCommandTable());
        if (!r.loadText(line + "\n", "t.script")) return r.error();
        NoHost host;
        for (;;) {
            auto s = r.beforeFrame(host);
            // Failed has to be told apart before the next check, which takes every state other
            // than Frame as a normal end and would report a failed line as "".
            if (s == desktop::ScriptRunner::State::Failed) return r.error();
            if (s != desktop::ScriptRunner::State::Frame) return "";
            eng::Director::instance().mainLoop(1.0f / 60);
        }
    }

    std::vector<std::string> saved_;
};

TEST_F(GameCommands, TapItemTapsTheResourceManagersPointAndNamesAMissingItem) {
    eng::Vec2 expected;
    ASSERT_TRUE(TVRResourceManager::defaultResourceManager()->findItemPosition("classic_btn_spin", expected))
        << "the packaged layout table names the Classic spin button";
    std::vector<eng::Vec2> taps;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        taps.push_back(t->getLocation());
        // Returning true claims the touch for this listener.
        return true;
    };
    eng::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    EXPECT_EQ(run("tap-item classic_btn_spin"), "");
    // Exactly one touch must have begun; stopping here also keeps taps[0] from being read in an
    // empty list.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_FLOAT_EQ(taps[0].x, expected.x);
    EXPECT_FLOAT_EQ(taps[0].y, expected.y);

    // The prefix is the name given to loadText and the line number, 1 because run() loads a single
    // line.
    EXPECT_EQ(run("tap-item no_such_item"),
              "t.script:1: tap-item: no item position \"no_such_item\" in gameitemposition.plist");
}

}  // namespace
