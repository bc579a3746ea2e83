#include "engine/Scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/Node.h"

using namespace eng;
using engine_test::DeathProbe;
using engine_test::EngineTest;

namespace {
struct Target : Ref {};
constexpr float kFrame = 1.0f / 60;
}  // namespace

class SchedulerTest : public ::testing::Test {
protected:
    Scheduler s;
    RefPtr<Target> a = adopt(new Target);
    RefPtr<Target> b = adopt(new Target);
    void tick(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) s.update(dt);
    }
};

TEST_F(SchedulerTest, IntervalsFireOnTheFrameTheyAreDueWithTheTimeSinceTheLastRun) {
    struct Case {
        float interval;
        float delay;
        unsigned times;
        int frames;
        int expectedRuns;
        int firstFrame;
    };
    const Case cases[] = {
        {0, 0, Scheduler::kForever, 10, 10, 1},     // every frame
        {0.1f, 0, Scheduler::kForever, 60, 10, 6},  // 6 frames per run, no frame slips
        {1.0f / 30, 0, Scheduler::kForever, 60, 30, 2},
        {0.5f, 0, 3, 240, 3, 30},      // stops after three runs
        {0, 0.3f, 1, 60, 1, 18},       // once after a delay
        {1.0f, 0.25f, 2, 240, 2, 15},  // delay first, then the interval
    };
    for (const Case& c : cases) {
        Scheduler sched;
        int runs = 0, first = 0, frame = 0;
        float sumDt = 0;
        sched.schedule(
            [&](float dt) {
                if (++runs == 1) first = frame;
                sumDt += dt;
            },
            a.get(), "t", c.interval, c.times, c.delay);
        for (frame = 1; frame <= c.frames; ++frame) sched.update(kFrame);
        SCOPED_TRACE(testing::Message() << "interval " << c.interval << " delay " << c.delay);
        EXPECT_EQ(runs, c.expectedRuns);
        EXPECT_EQ(first, c.firstFrame);
        // Each run is told the time since the previous one.
        EXPECT_NEAR(sumDt, (first + (c.interval > 0 ? (runs - 1) * c.interval / kFrame : runs - 1)) * kFrame,
                    1e-4);
        EXPECT_EQ(sched.isScheduled("t", a.get()), c.times == Scheduler::kForever);
    }
}

TEST_F(SchedulerTest, ATimerKeepsItsRateUnderFramesAShadeShorterOrLongerThanItsInterval) {
    // A window loop hands over measured frame lengths around 1/60 s.
    struct Case {
        float frame;
        int frames;
        int expectedRuns;
    };
    const Case cases[] = {
        {0.016f, 625, 600},   // 10 s of short frames: 600 runs, not 312
        {0.0175f, 600, 600},  // longer than the interval: every frame
        {0.05f, 200, 200},    // far longer: once per frame, the backlog dropped
    };
    for (const Case& c : cases) {
        Scheduler sched;
        int runs = 0;
        float total = 0;
        sched.schedule(
            [&](float dt) {
                ++runs;
                total += dt;
            },
            a.get(), "tick", kFrame);
        for (int i = 0; i < c.frames; ++i) sched.update(c.frame);
        SCOPED_TRACE(c.frame);
        EXPECT_NEAR(runs, c.expectedRuns, 1);
        // The callbacks are told all the time that passed (up to the last run).
        EXPECT_NEAR(total, c.frame * c.frames, c.frame + 1e-3);
    }
}

TEST_F(SchedulerTest, ATimerMayUnscheduleItselfAndOthersDuringTheTick) {
    std::vector<std::string> ran;
    s.schedule(
        [&](float) {
            ran.push_back("first");
            s.unschedule("first", a.get());
            s.unschedule("third", a.get());  // later in this same tick: must not run
        },
        a.get(), "first", 0);
    s.schedule([&](float) { ran.push_back("second"); }, a.get(), "second", 0);
    s.schedule([&](float) { ran.push_back("third"); }, a.get(), "third", 0);
    tick(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST_F(SchedulerTest, WorkAddedDuringATickStartsOnTheNextTick) {
    int inner = 0, outer = 0;
    s.schedule(
        [&](float) {
            if (++outer == 1) s.schedule([&](float) { ++inner; }, b.get(), "inner", 0);
        },
        a.get(), "outer", 0);
    tick(1);
    EXPECT_EQ(inner, 0);
    tick(1);
    EXPECT_EQ(inner, 1);

    // Rescheduling its own key from inside the callback replaces the timer
    // (the new interval counts from now).
    int runs = 0;
    s.schedule(
        [&](float) {
            ++runs;
            s.schedule([&](float) { ++runs; }, a.get(), "self", 0.5f);
        },
        a.get(), "self", 0);
    tick(1);
    EXPECT_EQ(runs, 1);
    tick(29);
    EXPECT_EQ(runs, 1);
    tick(1);
    EXPECT_EQ(runs, 2);
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirProgress) {
    int runs = 0;
    s.schedule([&](float) { ++runs; }, a.get(), "t", 0.5f);
    tick(20);
    s.pauseTarget(a.get());
    // Timers scheduled for a paused target start paused.
    int other = 0;
    s.schedule([&](float) { ++other; }, a.get(), "u", 0);
    tick(100);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(other, 0);
    s.resumeTarget(a.get());
    tick(10);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(other, 10);
}

TEST_F(SchedulerTest, UpdatesRunFirstByPriorityThenTimersInOrderOfScheduling) {
    std::vector<std::string> order;
    s.schedule([&](float) { order.push_back("timer1"); }, a.get(), "t1", 0);
    s.scheduleUpdate([&](float) { order.push_back("update5"); }, a.get(), 5);
    s.scheduleUpdate([&](float) { order.push_back("update-1"); }, b.get(), -1);
    s.schedule([&](float) { order.push_back("timer2"); }, b.get(), "t2", 0);
    tick(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "update5", "timer1", "timer2"}));
    s.unscheduleAllForTarget(a.get());
    order.clear();
    tick(1);
    EXPECT_EQ(order, (std::vector<std::string>{"update-1", "timer2"}));
}

TEST_F(EngineTest, NodeTimersRunOnlyOnStageAndGoWithTheNode) {
    RefPtr<Node> n = Node::create();
    int runs = 0;
    n->schedule([&](float) { ++runs; }, 0, "t");
    frames(3);
    EXPECT_EQ(runs, 0);  // not on stage yet
    scene->addChild(n.get());
    frames(3);
    EXPECT_EQ(runs, 3);
    n->pause();
    frames(3);
    EXPECT_EQ(runs, 3);
    n->resume();
    frames(1);
    EXPECT_EQ(runs, 4);
    n->removeFromParent();
    EXPECT_EQ(director().getScheduler().timerCount(), 0u);
}

TEST_F(EngineTest, ATimerMayRemoveAndFreeItsOwnNode) {
    bool dead = false;
    DeathProbe* p = DeathProbe::create(&dead);
    scene->addChild(p);
    int after = 0;
    p->schedule(
        [p, &after](float) {
            p->removeFromParent(true);
            after = p->getTag();  // the node is still there inside its callback
        },
        0, "bye");
    frames(1);
    EXPECT_TRUE(dead);
    EXPECT_EQ(after, Node::kInvalidTag);
    frames(2);
}

TEST_F(EngineTest, UpdateHookAndScheduleOnce) {
    struct Ticker : Node {
        float total = 0;
        void update(float dt) override { total += dt; }
    };
    auto* t = createNode<Ticker>();
    scene->addChild(t);
    t->scheduleUpdate();
    int once = 0;
    t->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    frames(12);
    EXPECT_NEAR(t->total, 12 * kFrame, 1e-5);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(t->isScheduled("once"));
    t->unscheduleUpdate();
    frames(1);
    EXPECT_NEAR(t->total, 12 * kFrame, 1e-5);
}

TEST_F(SchedulerTest, ACallbackWhoseCaptureUnschedulesWhenDestroyedIsDroppedSafely) {
    // Dropping a timer destroys its callback; what the callback held may, as
    // it goes, remove timers of its own (a node's destructor does) while the
    // scheduler is still sweeping out the dead ones.
    struct Holder {
        Holder(Scheduler* scheduler, const Ref* of) : s(scheduler), target(of) {}
        ~Holder() { s->unscheduleAllForTarget(target); }
        Scheduler* s;
        const Ref* target;
    };
    int runs = 0;
    for (int i = 0; i < 8; ++i) {
        s.schedule([&runs](float) { ++runs; }, b.get(), "b" + std::to_string(i), 0);
    }
    auto holder = std::make_shared<Holder>(&s, b.get());
    s.schedule([holder](float) {}, a.get(), "holds", 0);
    s.schedule([&runs](float) { ++runs; }, a.get(), "after", 0);
    holder.reset();
    tick(1);
    EXPECT_EQ(runs, 9);
    s.unschedule("holds", a.get());
    EXPECT_EQ(s.timerCount(), 1u);
    tick(1);
    EXPECT_EQ(runs, 10);
}
