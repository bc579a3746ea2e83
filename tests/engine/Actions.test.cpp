/*
 * Checks how a node's timed and instant actions play out, by stepping the director through frames
 * of chosen length and looking at the node afterwards. Each test takes a fresh node that is
 * already in the scene, gives it actions and then advances time with frames() or runFor(). The
 * frame lengths matter: many are picked to fall just short of an action's end, on it, or far past
 * it. Together the tests fix exact end values, the handing on of leftover time within a sequence,
 * and what happens when a node leaves or dies with actions running.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"

using namespace eng;
using engine_test::DeathProbe;
using engine_test::EngineTest;

namespace {

// Frame-length patterns repeated for as long as a test needs frames.
const std::vector<std::vector<float>> kFramePatterns = {
    {1.0f / 60}, {0.013f, 0.031f, 0.007f, 0.019f}, {0.049f}, {0.051f}, {0.2f}, {0.0001f, 0.0333f},
};

class ActionsTest : public EngineTest {
protected:
    Node* node = nullptr;
    void SetUp() override {
        // The base class goes first, because the node is added to the scene right after.
        EngineTest::SetUp();
        node = Node::create();
        scene->addChild(node);
    }
    // Runs frames of the pattern until `seconds` have passed (the last
    // frame may overshoot).
    static void runFor(float seconds, const std::vector<float>& pattern) {
        // Goes round the pattern until the time is used up: 0.06 s of 0.049 s frames takes two
        // frames and 0.098 s, while a 0.2 s frame does it in one.
        float t = 0;
        for (size_t i = 0; t < seconds; ++i) {
            float dt = pattern[i % pattern.size()];
            director().mainLoop(dt);
            t += dt;
        }
    }
};

}  // namespace

TEST_F(ActionsTest, MovesEndExactlyOnTargetWhateverTheFrameLengths) {
    for (const auto& pattern : kFramePatterns) {
        // One node serves all patterns, so each round clears its actions and sets a new start.
        node->stopAllActions();
        node->setPosition(13.7f, -2.1f);
        node->runAction(MoveTo::create(0.05f, Vec2(101.3f, 57.9f)));
        // Slightly longer than the move, so it has ended in every pattern, also where 0.049 s
        // frames stop just short of 0.05 s at first.
        runFor(0.06f, pattern);
        EXPECT_EQ(node->getPosition(), Vec2(101.3f, 57.9f));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

        node->setPosition(0.1f, 0.2f);
        node->runAction(MoveBy::create(0.05f, Vec2(0.2f, 0.4f)));
        runFor(0.06f, pattern);
        // The target is worked out in float from the same start, because the comparison is exact
        // and a decimal literal might round differently.
        EXPECT_EQ(node->getPosition(), Vec2(0.1f, 0.2f) + Vec2(0.2f, 0.4f));
    }
}

TEST_F(ActionsTest, ABounceSequenceReturnsExactlyToItsStart) {
    // Down 4, up 4, back: three 0.05 s moves, as a reel's stop bounce.
    for (const auto& pattern : kFramePatterns) {
        const Vec2 start(231.5f, 418.25f);
        node->setPosition(start);
        node->runAction(
            Sequence::create({MoveTo::create(0.05f, start - Vec2(0, 4)),
                              MoveTo::create(0.05f, start + Vec2(0, 4)), MoveTo::create(0.05f, start)}));
        float lowest = start.y;
        float t = 0;
        // The loop of runFor, written out so that the height can be looked at after every frame.
        // It runs to 0.16 s, just past the three moves' 0.15 s.
        for (size_t i = 0; t < 0.16f; ++i) {
            float dt = pattern[i % pattern.size()];
            director().mainLoop(dt);
            t += dt;
            lowest = std::min(lowest, node->getPositionY());
        }
        EXPECT_EQ(node->getPosition(), start);
        // No frame may show the node more than 4 below its start, even when a long frame swallows
        // a whole move.
        EXPECT_GE(lowest, start.y - 4);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ASequenceCarriesLeftoverTimeIntoTheNextAction) {
    node->runAction(
        Sequence::create({MoveBy::create(0.1f, Vec2(100, 0)), MoveBy::create(0.1f, Vec2(0, 100))}));
    // The first move uses 0.1 s of this frame and the 0.05 s left over takes the second half-way,
    // to y 50.
    frames(1, 0.15f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    frames(1, 0.05f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
}

TEST_F(ActionsTest, CallBacksAtABoundaryRunInTheFrameThePreviousActionEnds) {
    std::vector<int> calls;
    node->runAction(Sequence::create({CallFunc::create([&] { calls.push_back(0); }), DelayTime::create(0.05f),
                                      CallFunc::create([&] { calls.push_back(1); }),
                                      CallFunc::create([&] { calls.push_back(2); }), DelayTime::create(0.05f),
                                      CallFunc::create([&] { calls.push_back(3); })}));
    frames(1, 0.02f);
    EXPECT_EQ(calls, (std::vector<int>{0}));
    // 0.02 + 0.03 ends the first delay, and both calls behind it run in this same frame.
    frames(1, 0.03f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
    // Stops 0.001 s short of the second delay's end, so the last call must still wait.
    frames(1, 0.049f);
    EXPECT_EQ(calls.size(), 3u);
    frames(1, 0.001f);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ActionsTest, RepeatRunsItsActionNTimesAndRepeatForeverUntilStopped) {
    int n = 0;
    node->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.4f), CallFunc::create([&] { ++n; })}), 5));
    frames(1, 1.0f);  // a long frame finishes two rounds and carries on into the third
    EXPECT_EQ(n, 2);
    // The 0.2 s left over from the first frame and this 1.0 s make three more rounds of 0.4 s,
    // five in all.
    frames(1, 1.0f);
    EXPECT_EQ(n, 5);
    // A finished Repeat must not start again, however much time follows.
    frames(1, 1.0f);
    EXPECT_EQ(n, 5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int forever = 0;
    Action* a = node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { ++forever; })})));
    a->setTag(9);
    // Sixty default frames are one second, which is two rounds of 0.5 s.
    frames(60);
    EXPECT_EQ(forever, 2);
    EXPECT_EQ(node->getActionByTag(9), a);
    node->stopActionByTag(9);
    frames(60);
    EXPECT_EQ(forever, 2);

    // An instant inner action runs once per frame, not endlessly.
    int instant = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
    frames(3);
    EXPECT_EQ(instant, 3);
}

TEST_F(ActionsTest, ACallBackThatRemovesItsNodeEndsTheSequence) {
    bool dead = false;
    DeathProbe* p = DeathProbe::create(&dead);
    scene->addChild(p);
    int after = 0;
    // The first frame is longer than the 0.01 s delay, so the call removes the node in the middle
    // of its own sequence. The node dies there, and neither the later call nor the move may run.
    p->runAction(Sequence::create({DelayTime::create(0.01f), CallFunc::create([p] { p->removeFromParent(); }),
                                   CallFunc::create([&] { ++after; }), MoveBy::create(1, Vec2(5, 5))}));
    frames(1);
    EXPECT_TRUE(dead);
    EXPECT_EQ(after, 0);
    // One more frame shows that nothing still tries to step the dead node.
    frames(1);
}

TEST_F(ActionsTest, ActionsStartedDuringAFrameFirstAdvanceOnTheNext) {
    node->runAction(CallFunc::create([this] { node->runAction(MoveBy::create(0.1f, Vec2(60, 0))); }));
    // The call runs in this frame and adds the move part-way through it. None of the frame's 0.05
    // s may go to the new move, or x would already be 30.
    frames(1, 0.05f);
    EXPECT_EQ(node->getPositionX(), 0);
    frames(1, 0.05f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
}

TEST_F(ActionsTest, StopAllActionsLeavesTheNodeWhereItIs) {
    node->runAction(MoveTo::create(1, Vec2(100, 0)));
    node->runAction(ScaleTo::create(1, 3));
    frames(30);
    node->stopAllActions();
    Vec2 p = node->getPosition();
    float s = node->getScale();
    frames(30);
    EXPECT_EQ(node->getPosition(), p);
    EXPECT_EQ(node->getScale(), s);
    // Thirty frames are half of the one-second move, so the node stopped at x 50 and not at the
    // target.
    EXPECT_NEAR(p.x, 50, 1e-3);
}

TEST_F(ActionsTest, ScaleFadeRotateAndBlinkReachTheirEndStates) {
    node->setOpacity(0);
    node->setRotation(10);
    node->runAction(ScaleTo::create(0.3f, 1.5f, 0.5f));
    node->runAction(FadeTo::create(0.3f, 200));
    node->runAction(RotateBy::create(0.3f, 80));
    // Nine frames are 0.15 s, half of each action, so the fade must be under way but not done; the
    // next nine end all three together.
    frames(9);
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_LT(node->getOpacity(), 200);
    frames(9);
    EXPECT_EQ(node->getScaleX(), 1.5f);
    EXPECT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getOpacity(), 200);
    // RotateBy adds to where the node started: 10 + 80 = 90.
    EXPECT_EQ(node->getRotation(), 90);

    // Blink 2 times over 1 s: hidden for the first quarter, shown for the second ...
    node->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    // Samples at 0.2, 0.45, 0.7 and 0.95 s, each 0.05 s before a quarter ends, so that rounding at
    // a switch cannot change the result.
    for (int i = 0; i < 4; ++i) {
        frames(1, 0.2f);
        seen.push_back(node->isVisible());
        frames(1, 0.05f);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    frames(1, 0.1f);
    EXPECT_TRUE(node->isVisible());

    // Stopped half-way, a blink puts the visibility back.
    node->runAction(Blink::create(1, 1));
    // With one blink in a second the hidden half lasts until 0.5 s, so the node is still hidden
    // when the action is stopped.
    frames(1, 0.2f);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, ReversedSequencePlaysBackwards) {
    auto* forward = Sequence::create({MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.2f, Vec2(0, 20))});
    // The reverse turns round the order as well as each move: first (0, -20) over 0.2 s, then
    // (-10, 0) over 0.1 s.
    auto* back = forward->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->getDuration(), 0.3f, 1e-6);
    node->runAction(Sequence::create({forward, back}));
    frames(1, 0.3f);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    frames(1, 0.2f);  // the reverse starts with the vertical part
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-4);
    frames(1, 0.1f);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
    // The node has no parent to hold it while the first ten frames run, so the test keeps its own
    // reference.
    RefPtr<Node> off = Node::create();
    off->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    frames(10);
    EXPECT_EQ(off->getPositionX(), 0);
    scene->addChild(off.get());
    // Six frames are exactly the move's 0.1 s, so any time counted off stage would show up above,
    // where x must still be 0.
    frames(6);
    EXPECT_EQ(off->getPositionX(), 10);
}

TEST_F(ActionsTest, DestroyingANodeDropsItsActionsWithoutRunningTheirStopCode) {
    // stop() of an action may use the subclass of its target (a frame
    // animation puts the sprite's frame back); in the node's destructor that
    // part is already gone.
    struct Holder : Node {
        // A member of the subclass, destroyed before the Node part of the object, which makes it
        // wrong to touch from Node's destructor.
        std::vector<int> frames{1, 2, 3};
    };
    struct Restore : ActionInterval {
        Restore() : ActionInterval(1) {}
        int* stops = nullptr;
        void update(float) override {}
        void stop() override {
            if (getTarget()) {
                // This cast is right only while the target is still a whole Holder.
                static_cast<Holder*>(getTarget())->frames.push_back(0);
                ++*stops;
            }
            ActionInterval::stop();
        }
    };
    int stops = 0;
    RefPtr<Holder> h = adopt(new Holder);
    scene->addChild(h.get());
    // The test's own reference lets the action outlive the node, so its target can be looked at
    // afterwards.
    RefPtr<Restore> kept = adopt(new Restore);
    kept->stops = &stops;
    h->runAction(kept.get());
    // With the node alive, stopping runs stop() with the target still set, which gives the one
    // count.
    h->stopAllActions();
    EXPECT_EQ(stops, 1);

    h->runAction(kept.get());
    // Passing false takes the node out of the scene without clearing its actions, so the action is
    // still bound when the node is destroyed.
    h->removeFromParent(false);
    frames(1);
    h.reset();  // destroyed with the action still bound
    EXPECT_EQ(stops, 1);
    // Destruction has to clear the target and drop the action from the manager without calling
    // stop() on a half-destroyed node, so the count stays at 1.
    EXPECT_EQ(kept->getTarget(), nullptr);
    EXPECT_EQ(director().getActionManager().getNumberOfRunningActions(), 0u);
}
