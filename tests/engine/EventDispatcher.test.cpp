/*
 * Tests how the dispatcher hands touches, keys and acceleration to listeners: in which order, who
 * is left out, and what happens when listeners come, go or pause in the middle of an event. Input
 * is injected straight into the director's dispatcher, helper layers write what they hear into a
 * shared log, and the tests compare that log with an exact sequence. A touch is offered at its
 * beginning, and a listener that claims it then gets its later phases. Scene order ranks listeners
 * tied to nodes, while fixed priorities are plain numbers.
 */
#include "engine/EventDispatcher.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Layer.h"

using namespace eng;
using engine_test::EngineTest;

namespace {

// A layer that claims touches inside its rectangle and logs what it hears.
class Pad : public Layer {
public:
    Pad(std::string name, std::vector<std::string>* log, Rect area)
        : name_(std::move(name)), log_(log), area_(area) {}
    // The pad asks for its touches before it is on stage; it stays silent until it has been added
    // to the running scene.
    static Pad* create(const std::string& name, std::vector<std::string>* log, Rect area,
                       bool swallow = false) {
        Pad* p = createNode<Pad>(name, log, area);
        p->setTouchMode(TouchMode::OneByOne);
        p->setSwallowsTouches(swallow);
        p->setTouchEnabled(true);
        return p;
    }
    bool onTouchBegan(Touch* t, Event*) override {
        // The area is compared with the touch location as it comes, so it is in design coordinates
        // and not relative to the pad.
        bool mine = area_.containsPoint(t->getLocation());
        log_->push_back(name_ + (mine ? ":began" : ":declined"));
        // The hook runs after the answer has been worked out and logged, so it can take the pad
        // off the stage without changing the claim.
        if (onBegan) onBegan();
        return mine;
    }
    void onTouchMoved(Touch*, Event*) override { log_->push_back(name_ + ":moved"); }
    void onTouchEnded(Touch*, Event*) override { log_->push_back(name_ + ":ended"); }
    void onTouchCancelled(Touch*, Event*) override { log_->push_back(name_ + ":cancelled"); }
    void onKeyReleased(int key, Event*) override { log_->push_back(name_ + ":key" + std::to_string(key)); }
    void onAcceleration(const Acceleration& a, Event*) override {
        log_->push_back(name_ + ":acc" + std::to_string(int(a.x * 10)) + "," + std::to_string(int(a.y * 10)) +
                        "," + std::to_string(int(a.z * 10)));
    }
    std::function<void()> onBegan;

private:
    std::string name_;
    std::vector<std::string>* log_;
    Rect area_;
};

const Rect kEverywhere(0, 0, 480, 800);

class DispatchTest : public EngineTest {
protected:
    EventDispatcher& events() { return director().getEventDispatcher(); }
    // Pads hold a bare pointer to this; as a fixture member it outlives TearDown, which takes them
    // off the stage.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DispatchTest, FrontMostListenerHearsFirstAndDeclinedTouchesPassOn) {
    Pad* back = Pad::create("back", &log, kEverywhere);
    Pad* front = Pad::create("front", &log, Rect(0, 0, 100, 100));
    scene->addChild(front, 5);  // added first, but drawn in front
    scene->addChild(back, 1);

    events().injectTouchBegan(1, Vec2(300, 300));  // outside front's area
    events().injectTouchMoved(1, Vec2(310, 300));
    events().injectTouchEnded(1, Vec2(310, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"front:declined", "back:began", "back:moved", "back:ended"}));

    // Both claim without swallowing: both follow the touch.
    log.clear();
    events().injectTap(2, Vec2(50, 50));
    EXPECT_EQ(log, (std::vector<std::string>{"front:began", "back:began", "front:ended", "back:ended"}));
    EXPECT_EQ(events().touchesDown(), 0u);
}

TEST_F(DispatchTest, ASwallowingClaimantKeepsTheTouchFromEveryoneBehind) {
    Pad* back = Pad::create("back", &log, kEverywhere);
    Pad* dialog = Pad::create("dialog", &log, Rect(0, 0, 100, 100), /*swallow=*/true);
    scene->addChild(back, 1);
    scene->addChild(dialog, 5);
    std::vector<int> multi;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) {
        for (Touch* t : ts) multi.push_back(t->getId());
    };
    events().addEventListenerWithSceneGraphPriority(all, scene);

    events().injectTouches(TouchPhase::Began, {{1, Vec2(50, 50)}, {2, Vec2(200, 200)}});
    // Touch 1 is swallowed by the dialog; touch 2 is declined by it.
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:began", "dialog:declined", "back:began"}));
    EXPECT_EQ(multi, (std::vector<int>{2}));
    log.clear();
    // Each end goes to the pad that claimed that touch, so the dialog hears of 1 and back of 2.
    events().injectTouches(TouchPhase::Ended, {{1, Vec2(50, 50)}, {2, Vec2(200, 200)}});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:ended", "back:ended"}));
}

TEST_F(DispatchTest, SiblingOrderAndNestingDecidePriority) {
    // In one parent, the later of equal z is drawn later, so it hears first;
    // a child is in front of its parent; negative z children are behind it.
    Layer* holder = Layer::create();
    scene->addChild(holder);
    // Empty areas make each pad decline, so the touch travels through all of them and the log
    // shows the full order.
    Pad* a = Pad::create("a", &log, Rect());
    Pad* b = Pad::create("b", &log, Rect());
    Pad* under = Pad::create("under", &log, Rect());
    Pad* child = Pad::create("child", &log, Rect());
    holder->addChild(a, 0);
    holder->addChild(b, 0);
    b->addChild(under, -1);
    a->addChild(child, 0);
    auto* early = EventListenerTouchOneByOne::create();
    early->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("fixed-1");
        return false;
    };
    events().addEventListenerWithFixedPriority(early, -1);
    events().injectTouchBegan(1, Vec2(1, 1));
    // Fixed priority -1 comes ahead of the scene. Then the drawing order is read backwards: b is
    // the later sibling, under lies behind b but still in front of a's whole branch, and child is
    // in front of a.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1", "b:declined", "under:declined", "child:declined",
                                             "a:declined"}));
}

TEST_F(DispatchTest, PausedListenersHearNothingUntilResumed) {
    Pad* pad = Pad::create("pad", &log, kEverywhere);
    pad->setKeyboardEnabled(true);
    pad->setAccelerometerEnabled(true);
    scene->addChild(pad);
    // Covers key, acceleration and touch alike. Events that come during the pause are lost, not
    // saved up: after resuming, the log holds just the two new ones.
    events().pauseEventListenersForTarget(pad);
    events().injectKeyReleased(kKeyBack);
    events().injectAcceleration(0.1, 0.2, -1.0);
    events().injectTap(1, Vec2(5, 5));
    EXPECT_TRUE(log.empty());
    events().resumeEventListenersForTarget(pad);
    events().injectKeyReleased(kKeyBack);
    events().injectAcceleration(1.6, 0.2, -1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"pad:key6", "pad:acc16,2,-10"}));

    // Pausing the node pauses its listeners too, and only its own.
    Pad* inner = Pad::create("inner", &log, kEverywhere);
    inner->setKeyboardEnabled(true);
    pad->addChild(inner);
    log.clear();
    pad->pause();
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:key6"}));
    pad->resume();
}

TEST_F(DispatchTest, AClaimMissedWhilePausedDoesNotCarryOverToTheNextTouchOfThatId) {
    // The pad claims touch 1, is paused (a dialog opens) and so misses its
    // end. After resuming it declines the next touch 1 (outside its area),
    // so that touch's moves and end are none of its business.
    Pad* pad = Pad::create("pad", &log, Rect(0, 0, 100, 100));
    scene->addChild(pad);
    events().injectTouchBegan(1, Vec2(5, 5));
    pad->pause();
    events().injectTouchEnded(1, Vec2(5, 5));
    pad->resume();
    log.clear();
    // Same id, new touch. Were the old claim still remembered, the log would also hold pad:moved
    // and pad:ended.
    events().injectTouchBegan(1, Vec2(300, 300));
    events().injectTouchMoved(1, Vec2(310, 300));
    events().injectTouchEnded(1, Vec2(310, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"pad:declined"}));
}

TEST_F(DispatchTest, ListenersAreRemovedWhenTheirNodeLeavesTheStageAndLayersReRegister) {
    // The RefPtr keeps the pad alive while it is off the stage, so it can be added a second time.
    RefPtr<Pad> pad = Pad::create("pad", &log, kEverywhere);
    pad->setKeyboardEnabled(true);
    auto* raw = EventListenerKeyboard::create();
    raw->onKeyReleased = [&](int, Event*) { log.push_back("raw"); };
    events().addEventListenerWithSceneGraphPriority(raw, pad.get());
    // Registered before entering: silent until on stage.
    events().injectKeyReleased(kKeyBack);
    EXPECT_TRUE(log.empty());
    scene->addChild(pad.get());
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"raw", "pad:key6"}));

    // Leaving the stage removes the layer's listeners and raw alike. The layer registers its own
    // again on entering; raw was added from outside and would have to be added again by hand.
    pad->removeFromParent(false);
    EXPECT_FALSE(raw->isRegistered());
    EXPECT_FALSE(events().hasListenersFor(pad.get()));
    log.clear();
    scene->addChild(pad.get());
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"pad:key6"}));  // the layer's own listener came back
}

TEST_F(DispatchTest, ADialogMayRemoveItselfInsideItsOwnTouchHandler) {
    Pad* back = Pad::create("back", &log, kEverywhere);
    Pad* dialog = Pad::create("dialog", &log, kEverywhere, true);
    scene->addChild(back, 1);
    scene->addChild(dialog, 5);
    // Runs inside onTouchBegan, so the dialog leaves the stage while the dispatcher is still
    // handing out this very touch.
    dialog->onBegan = [dialog] { dialog->removeFromParent(); };
    events().injectTouchBegan(1, Vec2(10, 10));
    // The dialog claimed and swallowed before it went; the end goes nowhere.
    events().injectTouchEnded(1, Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:began"}));
    frames(1);  // dialog freed at the end of the frame
    log.clear();
    events().injectTap(2, Vec2(10, 10));
    EXPECT_EQ(log, (std::vector<std::string>{"back:began", "back:ended"}));
}

TEST_F(DispatchTest, ListenersAddedDuringADispatchHearTheNextEvent) {
    int late = 0;
    auto* first = EventListenerKeyboard::create();
    first->onKeyReleased = [&](int, Event*) {
        // The second event adds one more listener, since first runs ahead of the others and late
        // is still 0 then. That newcomer waits for its next event as well, so late ends at 1 and
        // not 2.
        if (late == 0) {
            auto* second = EventListenerKeyboard::create();
            second->onKeyReleased = [&](int, Event*) { ++late; };
            events().addEventListenerWithFixedPriority(second, 1);
        }
    };
    events().addEventListenerWithFixedPriority(first, -1);
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(late, 0);
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(late, 1);
}

TEST_F(DispatchTest, StopPropagationAndDisabledListeners) {
    std::vector<std::string> heard;
    auto* a = EventListenerKeyboard::create();
    a->onKeyReleased = [&](int key, Event* e) {
        heard.push_back("a" + std::to_string(key));
        if (key == kKeyMenu) e->stopPropagation();
    };
    auto* b = EventListenerKeyboard::create();
    b->onKeyReleased = [&](int key, Event*) { heard.push_back("b" + std::to_string(key)); };
    events().addEventListenerWithFixedPriority(a, -2);
    events().addEventListenerWithFixedPriority(b, -1);
    events().injectKeyReleased(kKeyMenu);
    events().injectKeyReleased(kKeyBack);
    a->setEnabled(false);
    events().injectKeyReleased(kKeyBack);
    // a15: the menu key stopped at a. a6 and b6: the back key got to both. The last b6: a was
    // disabled.
    EXPECT_EQ(heard, (std::vector<std::string>{"a15", "a6", "b6", "b6"}));
}

TEST_F(DispatchTest, TouchesFollowTheirIdsAndABeganForADownIdCancelsTheOldOne) {
    Pad* pad = Pad::create("pad", &log, kEverywhere);
    scene->addChild(pad);
    Vec2 seenPrev, seenStart;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) {
        // A single touch is down, so it is the first of the list. For the last move, from (2, 3)
        // to (5, 8), the previous location is (2, 3), while the start stays (1, 1).
        seenPrev = ts[0]->getPreviousLocation();
        seenStart = ts[0]->getStartLocation();
    };
    events().addEventListenerWithSceneGraphPriority(all, scene);
    events().injectTouchBegan(4, Vec2(1, 1));
    events().injectTouchMoved(4, Vec2(2, 3));
    events().injectTouchMoved(4, Vec2(5, 8));
    EXPECT_EQ(seenPrev, Vec2(2, 3));
    EXPECT_EQ(seenStart, Vec2(1, 1));
    // Touch 4 is still down, so its old life is closed with a cancel before the new beginning is
    // offered; the log shows that pair after the two moves.
    events().injectTouchBegan(4, Vec2(9, 9));
    events().injectTouchMoved(7, Vec2(9, 9));  // unknown id: ignored
    events().cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"pad:began", "pad:moved", "pad:moved", "pad:cancelled",
                                             "pad:began", "pad:cancelled"}));
    EXPECT_EQ(events().touchesDown(), 0u);
}

TEST_F(DispatchTest, InputGoesOnWhileTheDirectorIsPaused) {
    Pad* pad = Pad::create("pad", &log, kEverywhere);
    scene->addChild(pad);
    // This stops timers and actions but not input; otherwise a pause dialog could not be closed by
    // a touch.
    director().pause();
    events().injectTap(1, Vec2(3, 3));
    EXPECT_EQ(log, (std::vector<std::string>{"pad:began", "pad:ended"}));
}

TEST_F(DispatchTest, OneBackKeyNeverOpensAndClosesADialogOrReachesTheScreenBehindIt) {
    // The screen opens a dialog on the back key and pauses its own listeners;
    // the dialog closes itself on the back key and resumes the screen's.
    struct Dialog : Layer {
        std::vector<std::string>* log = nullptr;
        Layer* screen = nullptr;
        // Resumes the screen first and removes itself last. The screen is thus listening again
        // while the same key is still being dispatched, and must not hear it.
        void onKeyReleased(int, Event*) override {
            log->push_back("dialog closes");
            Director::instance().getEventDispatcher().resumeEventListenersForTarget(screen);
            removeFromParent();
        }
    };
    struct Screen : Layer {
        std::vector<std::string>* log = nullptr;
        void onKeyReleased(int, Event*) override {
            log->push_back("screen opens");
            auto* d = createNode<Dialog>();
            d->log = log;
            d->screen = this;
            d->setKeyboardEnabled(true);
            addChild(d, 5);
            // Pauses the screen's own listeners alone; the dialog, though a child of the screen,
            // keeps hearing keys.
            Director::instance().getEventDispatcher().pauseEventListenersForTarget(this);
        }
    };
    auto* screen = createNode<Screen>();
    screen->log = &log;
    screen->setKeyboardEnabled(true);
    scene->addChild(screen);
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"screen opens"}));
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"screen opens", "dialog closes"}));
    // The third key shows that resuming really gave the screen its listener back.
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"screen opens", "dialog closes", "screen opens"}));
}

TEST_F(DispatchTest, AListenerWhoseCallbackHoldsANodeWithListenersIsRemovedSafely) {
    // The last reference to a node may sit in another listener's callback;
    // removing that listener destroys the node, which removes its own
    // listeners while the first removal is still under way.
    RefPtr<Pad> held = Pad::create("held", &log, kEverywhere);
    held->setKeyboardEnabled(true);
    // Comes on top of the layer's own listeners, so more than one has to go when the node is
    // destroyed.
    events().addEventListenerWithSceneGraphPriority(EventListenerKeyboard::create(), held.get());
    auto* holder = EventListenerKeyboard::create();
    // The init-capture copies the RefPtr, so this callback holds a reference of its own to the
    // node.
    holder->onKeyReleased = [node = held](int, Event*) { (void)node; };
    events().addEventListenerWithFixedPriority(holder, 1);
    auto* later = EventListenerKeyboard::create();
    later->onKeyReleased = [this](int key, Event*) { log.push_back("later:key" + std::to_string(key)); };
    events().addEventListenerWithFixedPriority(later, 2);
    held.reset();
    director().mainLoop(0);  // drains the pool: the callback is the node's only owner

    // Destroys the callback, with it the node, and with that the node's listeners. Just later is
    // left, and the key below shows that it still works after the nested removals.
    events().removeEventListener(holder);
    EXPECT_EQ(events().listenerCount(), 1u);
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(log, (std::vector<std::string>{"later:key6"}));
}
