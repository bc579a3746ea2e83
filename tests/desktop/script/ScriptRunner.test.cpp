// Scripts: checking every line before anything runs, errors that name the
// file and line, frames between commands, drags, and the game's commands on
// top of the built-in ones.
#include "desktop/script/ScriptRunner.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "desktop/host/HostHooks.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"

using desktop::CommandResult;
using desktop::ScriptArgs;
using desktop::ScriptRunner;

namespace {

// Counts what the runner asks of its host.
class FakeHost : public desktop::ScriptHost {
public:
    // Times in a script become frame counts through this interval: 0.5 seconds make 30 frames.
    // runAll steps the director by the same 1/60 second.
    double frameInterval() const override { return 1.0 / 60; }
    std::string screenshot(const std::string& path) override {
        shots.push_back(path);
        // An empty string means success; other text is the reason, which the runner puts behind
        // file, line and command name.
        return failShots ? "disk full" : "";
    }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void shake() override { calls.push_back("shake"); }
    void requestQuit() override { calls.push_back("quit"); }
    std::string outputPath(const std::string& name) const override { return "/out/" + name; }

    std::vector<std::string> shots, calls;
    bool failShots = false;
};

// Runs a loaded script to its end; returns the frames run and the end state.
ScriptRunner::State runAll(ScriptRunner& r, FakeHost& host, int* frames,
                           std::vector<int>* frameOfCall = nullptr) {
    *frames = 0;
    // One pass of the director's main loop follows each Frame result. Another state ends the loop,
    // and the beforeFrame that returned it adds nothing to the count.
    for (;;) {
        size_t before = host.calls.size();
        ScriptRunner::State s = r.beforeFrame(host);
        if (frameOfCall) {
            // Calls made during this beforeFrame are tagged with the frames completed so far, so a
            // call ahead of the first frame gets 0.
            for (size_t i = before; i < host.calls.size(); ++i) frameOfCall->push_back(*frames);
        }
        if (s != ScriptRunner::State::Frame) return s;
        eng::Director::instance().mainLoop(1.0f / 60);
        ++*frames;
    }
}

// Gives a test a fresh director with an empty running scene, since runAll drives the one director
// of the process.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        eng::Director::instance().runWithScene(eng::Scene::create());
    }
    void TearDown() override {
        eng::Director::instance().resetForTests();
        // The clock command leaves a manual clock behind, which is shared by the process; later
        // tests would otherwise read the scripted time.
        eng::Clock::useSystem();
    }
    FakeHost host;
};

TEST(ScriptLoad, BadLinesNameFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // 86401 seconds is one more than a day's 86400, and 1e300 is a number but far too long a time.
    // A carriage return at the line end is not taken as part of an argument, and unprintable bytes
    // come back as escapes in the message.
    const Case cases[] = {
        {"frames 1\n\n  # note\nbogus 3\n", "t.script:4: unknown command \"bogus\""},
        {"wait\n", "t.script:1: wait: expects 1 argument (SECONDS), got 0"},
        {"wait -1\n", "t.script:1: wait: a negative time"},
        {"frames 2\nframes 1.5\n", "t.script:2: frames: \"1.5\" is no frame count"},
        {"wait 1e300\n", "t.script:1: wait: \"1e300\" seconds is longer than a day"},
        {"frames 99999999999\n", "t.script:1: frames: 99999999999 frames are more than a day's"},
        {"drag 0 0 9 9 86401\n", "t.script:1: drag: \"86401\" seconds is longer than a day"},
        {"tap 10 abc\n", "t.script:1: tap: \"abc\" is not a number"},
        {"tap 10 20 30\n", "t.script:1: tap: expects 2 arguments (X Y), got 3"},
        {"drag 0 0 10 10\n", "t.script:1: drag: expects 5 arguments (X1 Y1 X2 Y2 SECONDS), got 4"},
        {"key home\n", "t.script:1: key: unknown key \"home\""},
        {"clock soon\n", "t.script:1: clock: \"soon\" is neither +SECONDS nor a whole EPOCH"},
        {"clock 12.5\n", "t.script:1: clock: \"12.5\" is neither +SECONDS nor a whole EPOCH"},
        {"clock +1e300\n", "t.script:1: clock: \"+1e300\" is neither +SECONDS nor a whole EPOCH"},
        {"purchase many 1 g\n", "t.script:1: purchase: \"many\" is no coin count"},
        {"goods\n", "t.script:1: goods: expects 1 argument (N), got 0"},
        {"start 1766620800 99 0123-device\n",
         "t.script:1: start: \"0123-device\" is no device id (32 hex digits)"},
        {"screenshot shot.jpg\n", "t.script:1: screenshot: \"shot.jpg\" does not end in .png"},
        {"dump\n", "t.script:1: dump: expects 1 argument (FILE.json), got 0"},
        {"shake now\n", "t.script:1: shake: expects 0 arguments, got 1"},
        {"frames 1\r\nquit please\r\n", "t.script:2: quit: expects 0 arguments, got 1"},
        {"\x89PNG\x1a\n", "t.script:1: unknown command \"\\x89PNG\\x1a\""},
    };
    for (const Case& c : cases) {
        ScriptRunner r(desktop::builtinScriptCommands());
        EXPECT_FALSE(r.loadText(c.text, "t.script")) << c.text;
        EXPECT_EQ(r.error(), c.error) << c.text;
    }
}

// Words split at spaces and tabs. A # starts a comment where a word could begin, but inside a
// word, as in "0.5#x", it is an ordinary character. lineCount covers the lines that hold a
// command, here 2 of 5.
TEST(ScriptLoad, CommentsBlankLinesAndMissingFiles) {
    ScriptRunner r(desktop::builtinScriptCommands());
    EXPECT_TRUE(r.loadText("# a script\n\n   \nframes 2   # two frames\nwait 0.5 #tight\n", "ok.script"));
    EXPECT_EQ(r.lineCount(), 2u);
    EXPECT_EQ(desktop::splitScriptLine("  tap  1\t2 # x"), (std::vector<std::string>{"tap", "1", "2"}));
    EXPECT_EQ(desktop::splitScriptLine("wait 0.5#x"), (std::vector<std::string>{"wait", "0.5#x"}));
    ScriptRunner missing(desktop::builtinScriptCommands());
    EXPECT_FALSE(missing.loadFile("/nonexistent/x.script"));
    EXPECT_EQ(missing.error(), "/nonexistent/x.script: cannot read the script");
}

// The shakes mark the frame count between commands: 0 at the start, 3 after "frames 3", then 3 +
// 30 = 33 after half a second. Zero waits and zero frames pass without a frame, so the last two
// shakes share 33.
TEST_F(ScriptTest, FramesAndWaitsRunExactlyTheirFramesBetweenCommands) {
    ScriptRunner r(desktop::builtinScriptCommands());
    ASSERT_TRUE(r.loadText("shake\nframes 3\nshake\nwait 0.5\nshake\nwait 0\nframes 0\nshake\n", "s"));
    int frames = 0;
    std::vector<int> at;
    EXPECT_EQ(runAll(r, host, &frames, &at), ScriptRunner::State::Finished);
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(at, (std::vector<int>{0, 3, 33, 33}));
}

// Quit is a state apart from Finished, and the absent "shake" shows that the rest of the script
// was dropped.
TEST_F(ScriptTest, QuitEndsTheRunAndLaterLinesNeverRun) {
    ScriptRunner r(desktop::builtinScriptCommands());
    ASSERT_TRUE(r.loadText("background\nforeground\nquit\nshake\n", "s"));
    int frames = 0;
    EXPECT_EQ(runAll(r, host, &frames), ScriptRunner::State::Quit);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"background", "foreground", "quit"}));
}

TEST_F(ScriptTest, FailuresWhileRunningStopAtTheirLine) {
    ScriptRunner r(desktop::builtinScriptCommands());
    ASSERT_TRUE(r.loadText("frames 1\nscreenshot a.png\nshake\n", "run.script"));
    // Can be set after loading, because a screenshot's outcome is known only when its line runs:
    // the load succeeds and the failure comes out of a later beforeFrame.
    host.failShots = true;
    int frames = 0;
    EXPECT_EQ(runAll(r, host, &frames), ScriptRunner::State::Failed);
    EXPECT_EQ(r.error(), "run.script:2: screenshot: disk full");
    EXPECT_EQ(host.shots, (std::vector<std::string>{"/out/a.png"}));
    EXPECT_TRUE(host.calls.empty());
}

// 0.05 seconds are 3 frames, so the 60 units from 100 to 160 split into steps of 20. The touch
// begins at the start point, the third move reaches the end point, and the lift follows there.
TEST_F(ScriptTest, DragMovesTheTouchAcrossItsFramesAndLiftsAtTheEnd) {
    std::vector<std::string> seen;
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("began " + std::to_string(int(t->getLocation().x)));
        return true;
    };
    listener->onTouchMoved = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("moved " + std::to_string(int(t->getLocation().x)));
    };
    listener->onTouchEnded = [&](eng::Touch* t, eng::Event*) {
        seen.push_back("ended " + std::to_string(int(t->getLocation().x)));
    };
    eng::Director::instance().getEventDispatcher().addEventListenerWithFixedPriority(listener, -1);
    ScriptRunner r(desktop::builtinScriptCommands());
    ASSERT_TRUE(r.loadText("drag 100 400 160 400 0.05\n", "s"));
    int frames = 0;
    runAll(r, host, &frames);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 100", "moved 120", "moved 140", "moved 160", "ended 160"}));
}

// A bare number sets the time and a signed one shifts it: 1700000000 + 90 - 30 = 1700000060.
TEST_F(ScriptTest, ClockMovesByOrToAndThenFollowsTheFrames) {
    ScriptRunner r(desktop::builtinScriptCommands());
    ASSERT_TRUE(r.loadText("clock 1700000000\nclock +90\nclock -30\n", "s"));
    // Lets frames carry the manual clock on: the 120 frames of 1/60 second below add 2 seconds.
    eng::Director::instance().setClockFollowsFrames(true);
    int frames = 0;
    runAll(r, host, &frames);
    EXPECT_TRUE(eng::Clock::isManual());
    EXPECT_EQ(eng::Clock::nowSeconds(), 1700000060);
    for (int i = 0; i < 120; ++i) eng::Director::instance().mainLoop(1.0f / 60);
    EXPECT_EQ(eng::Clock::nowSeconds(), 1700000062);
}

// The built-in purchase and goods commands write a log line and the script still finishes. A
// command added under an existing name takes its place, check and action alike.
TEST_F(ScriptTest, GameCommandsReplaceThePlatformSideStandIns) {
    {
        testing_support::LogCapture log;
        ScriptRunner r(desktop::builtinScriptCommands());
        ASSERT_TRUE(r.loadText("purchase 500 order-1 coins_500\ngoods 3\n", "s"));
        int frames = 0;
        EXPECT_EQ(runAll(r, host, &frames), ScriptRunner::State::Finished);
        EXPECT_TRUE(log.contains("SCRIPT: purchase 500 order-1 coins_500: no platform side"));
        EXPECT_TRUE(log.contains("SCRIPT: goods 3: no platform side"));
    }
    std::vector<std::string> got;
    desktop::ScriptCommandTable table = desktop::builtinScriptCommands();
    // The action gets the words after the command name, so a[0] is "seven".
    table.add({"goods", "N", nullptr, [&](desktop::ScriptHost&, const ScriptArgs& a) {
                   got.push_back(a[0]);
                   return CommandResult::ok();
               }});
    ScriptRunner r(table);
    ASSERT_TRUE(r.loadText("goods seven\n", "s"));  // the game's check (none) replaces the built-in one
    int frames = 0;
    runAll(r, host, &frames);
    EXPECT_EQ(got, (std::vector<std::string>{"seven"}));
}

}  // namespace
