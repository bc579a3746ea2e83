/*
 * Tests the director's frame loop: when scene changes, timers, posted work, drawing and
 * end-of-frame handlers take place around a mainLoop call, and what pause, end, shutDown and
 * resetForTests do to them. Many tests queue something, check that nothing has happened yet, run
 * frames and compare the shared trace with the exact expected order. The helper scene writes its
 * entry, exit and destruction into that trace, and the helper renderer counts frames and quads.
 */
#include "engine/Director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "EngineFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"

using namespace eng;
using engine_test::DeathProbe;
using engine_test::EngineTest;
using engine_test::TraceNode;

namespace {

// A scene that logs its lifecycle and its destruction.
class TraceScene : public Scene {
public:
    TraceScene(std::string name, std::vector<std::string>* trace) : name_(std::move(name)), trace_(trace) {}
    // Writes to the borrowed trace, which must therefore outlive the scene; the fixture's trace
    // does, as a member that is still there during TearDown.
    ~TraceScene() override { trace_->push_back(name_ + ":gone"); }
    static TraceScene* create(const std::string& name, std::vector<std::string>* trace) {
        return createNode<TraceScene>(name, trace);
    }
    void onEnter() override { trace_->push_back(name_ + ":enter"); }
    void onExit() override { trace_->push_back(name_ + ":exit"); }

private:
    std::string name_;
    std::vector<std::string>* trace_;
};

// Counts what reaches the renderer: frames through beginFrame, solid quads one by one. Textured
// quads are ignored.
class CountingRenderer : public Renderer {
public:
    void beginFrame(Size s) override {
        ++frames;
        size = s;
    }
    void drawTexturedQuad(Texture2D*, const DrawQuad&) override {}
    void drawSolidQuad(const DrawQuad&) override { ++quads; }
    void endFrame() override {}
    int frames = 0, quads = 0;
    Size size;
};

// Draws one solid quad per visit, so with one of these on stage the quad count equals the frame
// count.
class Quad : public Node {
public:
    void draw(Renderer& r, const AffineTransform&, uint8_t) override { r.drawSolidQuad(DrawQuad()); }
};

}  // namespace

TEST_F(EngineTest, ReplaceSceneTakesEffectAtTheStartOfTheNextFrame) {
    auto* first = TraceScene::create("first", &trace);
    director().replaceScene(first);
    frames(1);
    trace.clear();

    auto* second = TraceScene::create("second", &trace);
    first->addChild(TraceNode::create("child", &trace));
    trace.clear();
    director().replaceScene(second);
    EXPECT_EQ(director().getRunningScene(), first);  // nothing happens until the next frame
    EXPECT_TRUE(trace.empty());
    frames(1);
    // The old scene leaves from the inside out and is destroyed before the new one enters.
    EXPECT_EQ(trace, (std::vector<std::string>{"child:exit", "first:exit", "first:gone", "second:enter"}));
    EXPECT_EQ(director().getRunningScene(), second);
}

TEST_F(EngineTest, OnlyTheLastReplacementOfAFrameEntersTheStage) {
    director().replaceScene(TraceScene::create("a", &trace));
    director().replaceScene(TraceScene::create("b", &trace));
    frames(1);
    // "a" never entered; it goes with the pool at the end of the frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"b:enter", "a:gone"}));
}

TEST_F(EngineTest, PauseStopsTimersAndActionsButNotDrawing) {
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    Node* n = createNode<Quad>();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, 0, "t");
    // 60 units in one second is one unit per frame of 1/60 s, so the move is still under way when
    // the pause comes after 10 frames.
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    frames(10);
    director().pause();
    EXPECT_TRUE(director().isPaused());
    float x = n->getPositionX();
    frames(20);
    // The timer with interval 0 fired in the 10 frames before the pause and not in the 20 after
    // it, while all 30 were drawn.
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(n->getPositionX(), x);
    EXPECT_EQ(renderer.frames, 30);
    EXPECT_EQ(renderer.quads, 30);
    EXPECT_EQ(renderer.size, Size(480, 800));
    director().resume();
    frames(50);
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(n->getPositionX(), 60);
}

TEST_F(EngineTest, EndReleasesTheSceneAndCallsTheHostOnce) {
    director().replaceScene(TraceScene::create("s", &trace));
    frames(1);
    int terminated = 0;
    director().setTerminateHandler([&] { ++terminated; });
    director().end();
    // end() just marks the request; the scene is released and the host called in the next frame.
    EXPECT_EQ(terminated, 0);
    frames(1);
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(director().hasEnded());
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(trace, (std::vector<std::string>{"s:enter", "s:exit", "s:gone"}));
    director().end();
    frames(2);
    EXPECT_EQ(terminated, 1);
}

TEST_F(EngineTest, AHostShuttingDownTakesTheSceneOffTheStageAtOnceAndUntold) {
    CountingRenderer renderer;
    director().setRenderer(&renderer);
    director().replaceScene(TraceScene::create("s", &trace));
    frames(1);
    int terminated = 0;
    director().setTerminateHandler([&] { ++terminated; });
    // Unlike end(), this works without a frame: scene and renderer are gone when it returns.
    director().shutDown();
    EXPECT_EQ(trace, (std::vector<std::string>{"s:enter", "s:exit", "s:gone"}));
    EXPECT_EQ(director().getRenderer(), nullptr);
    EXPECT_EQ(terminated, 0) << "the host that went is not called";
    EXPECT_EQ(renderer.frames, 1);
    director().shutDown();  // nothing left to do
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(EngineTest, FrameEndHandlersRunLastInEveryFrameAndCanGoWhileRunning) {
    Node* n = createNode<Node>();
    scene->addChild(n);
    n->schedule([&](float) { trace.push_back("timer"); }, 0, "t");
    int second = 0;
    // The handler captures first by reference inside first's own initializer; this holds because
    // it runs in a later frame, when the id has been stored.
    int first = director().addFrameEndHandler([&] {
        trace.push_back("end");
        // Going while the handlers run: neither runs again, the rest still do.
        if (trace.size() > 4) {
            // Reached in the third frame: the first adds 3 entries, the second brings 5, and "end"
            // then makes 6. In the second frame this handler's check sees 4, which is not enough.
            director().removeFrameEndHandler(first);
            director().removeFrameEndHandler(second);
        }
    });
    second = director().addFrameEndHandler([&] { trace.push_back("end2"); });
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer", "end", "end2"}));
    director().pause();  // a paused director still ends its frames
    frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"timer", "end", "end2", "end", "end2", "end"}));
    director().removeFrameEndHandler(12345);  // unknown ids are ignored
}

TEST_F(EngineTest, SceneChangeHandlersRunOnceTheChangeIsComplete) {
    auto* first = TraceScene::create("first", &trace);
    director().replaceScene(first);
    frames(1);
    int terminated = 0;
    director().setTerminateHandler([&] {
        trace.push_back("terminate");
        ++terminated;
    });
    int id = director().addSceneChangeHandler([&] { trace.push_back("changed"); });
    trace.clear();
    frames(3);
    EXPECT_TRUE(trace.empty());  // frames without a change
    director().replaceScene(TraceScene::create("second", &trace));
    frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"first:exit", "first:gone", "second:enter", "changed"}));
    trace.clear();
    director().end();
    frames(1);
    // Ending the director counts as a scene change too, and the handlers hear of it before the
    // host does.
    EXPECT_EQ(trace, (std::vector<std::string>{"second:exit", "second:gone", "changed", "terminate"}));
    director().removeSceneChangeHandler(id);
    director().resetForTests();
    trace.clear();
    // runWithScene enters the scene at once, with no frame in between, and the removed handler
    // adds no entry.
    director().runWithScene(TraceScene::create("third", &trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"third:enter"}));
}

TEST_F(EngineTest, ExactFitScalesEachAxisOnItsOwn) {
    director().setDesignResolution(Size(480, 800), ResolutionPolicy::ExactFit);
    struct Case {
        Size window;
        Vec2 windowPoint, designPoint;
    };
    // Window y grows downwards and design y upwards, so y is scaled and then flipped: (72, 1152)
    // in 720 x 1280 gives x = 72 * 480 / 720 = 48 and y = 800 - 1152 * 800 / 1280 = 80.
    const Case cases[] = {
        {{480, 800}, {0, 0}, {0, 800}},      // window top left is design top left
        {{480, 800}, {480, 800}, {480, 0}},  // bottom right
        {{960, 800}, {480, 400}, {240, 400}}, {{240, 1600}, {120, 400}, {240, 600}},
        {{720, 1280}, {72, 1152}, {48, 80}},
    };
    for (const Case& c : cases) {
        director().setWindowSize(c.window);
        Vec2 d = director().windowToDesign(c.windowPoint);
        EXPECT_NEAR(d.x, c.designPoint.x, 1e-3);
        EXPECT_NEAR(d.y, c.designPoint.y, 1e-3);
        Vec2 w = director().designToWindow(c.designPoint);
        EXPECT_NEAR(w.x, c.windowPoint.x, 1e-3);
        EXPECT_NEAR(w.y, c.windowPoint.y, 1e-3);
    }
    EXPECT_EQ(director().getWinSize(), Size(480, 800));
    EXPECT_EQ(director().getVisibleSize(), Size(480, 800));
    // Nonsense from the host is refused with a log line.
    director().setWindowSize(Size(0, 100));
    EXPECT_EQ(director().getWindowSize(), Size(720, 1280));
}

TEST_F(EngineTest, FrameIntervalIsKept) {
    director().setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
    director().setAnimationInterval(-1);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 1.0 / 30);
}

TEST_F(EngineTest, TheFrameDrainsThePool) {
    bool dead = false;
    DeathProbe::create(&dead);
    EXPECT_FALSE(dead);
    frames(1);
    EXPECT_TRUE(dead);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST_F(EngineTest, WorkPostedFromOtherThreadsRunsAtTheStartOfTheNextFrame) {
    std::atomic<int> posted{0};
    // A plain int is enough: the posted work runs on the thread that calls mainLoop and not on the
    // workers.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                runOnMainThread([&ran] { ++ran; });
                ++posted;
            }
        });
    }
    for (auto& w : workers) w.join();
    EXPECT_EQ(ran, 0);
    // Work queued by queued work waits for the following frame; timers of the
    // same frame already see the first batch done.
    int seenByTimer = -1;
    scene->scheduleOnce([&](float) { seenByTimer = ran; }, 0, "t");
    // The outer task runs with the 400 others; the inner one it posts adds 1000 a frame later,
    // giving 1400.
    runOnMainThread([&] { runOnMainThread([&] { ran += 1000; }); });
    frames(1);
    EXPECT_EQ(ran, 400);
    EXPECT_EQ(seenByTimer, 400);
    frames(1);
    EXPECT_EQ(ran, 1400);
}

TEST_F(EngineTest, TheManualClockCanFollowTheFrames) {
    Clock::setManualSeconds(1700000000);
    director().setClockFollowsFrames(true);
    frames(60);
    // Exact to the microsecond: dropping the fraction of each 1/60 s step would give 60 * 16666 =
    // 999960, so fractions have to carry over between frames.
    EXPECT_EQ(Clock::nowMicros(), 1700000000LL * 1000000 + 1000000);
    frames(3, 1.0f / 3);
    EXPECT_EQ(Clock::nowSeconds(), 1700000002);
    director().setClockFollowsFrames(false);
    frames(60);
    EXPECT_EQ(Clock::nowSeconds(), 1700000002);
    // The clock is global, so the manual time must not leak into the next test.
    Clock::useSystem();
}

TEST_F(EngineTest, ResetForTestsLeavesACleanDirector) {
    // The set-up leaves one thing of each kind behind: a timer, an action, a listener, a held
    // touch, a pause and a queued task; each has its own check below.
    scene->schedule([](float) {}, 0, "t");
    scene->runAction(MoveBy::create(1, Vec2(1, 0)));
    auto* l = EventListenerKeyboard::create();
    director().getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    director().getEventDispatcher().injectTouchBegan(1, Vec2());
    director().pause();
    runOnMainThread([] {});
    director().resetForTests();
    EXPECT_EQ(director().getRunningScene(), nullptr);
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
    EXPECT_EQ(director().getEventDispatcher().listenerCount(), 0u);
    EXPECT_EQ(director().getEventDispatcher().touchesDown(), 0u);
    EXPECT_EQ(MainThreadQueue::instance().pending(), 0u);
    EXPECT_FALSE(director().isPaused());
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}
