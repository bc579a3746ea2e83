/*
 * Checks how a layer turns its input switches into event listeners and how its size follows the
 * design resolution. Input is injected into the director's event dispatcher, which calls the
 * layer's handlers; a recording subclass notes each call in order, and the tests compare that
 * list. What is heard depends on the switch, on the touch mode and on whether the layer is on
 * stage.
 */
#include "engine/Layer.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

using namespace eng;
using engine_test::EngineTest;

namespace {

// Each handler adds one word, followed by the number of touches or the key code where there is
// one, so a single comparison covers which calls came, how many and in what order.
class Probe : public Layer {
public:
    std::vector<std::string> heard;
    bool onTouchBegan(Touch*, Event*) override {
        heard.push_back("began");
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { heard.push_back("ended"); }
    void onTouchesBegan(const std::vector<Touch*>& ts, Event*) override {
        heard.push_back("touchesBegan" + std::to_string(ts.size()));
    }
    void onTouchesEnded(const std::vector<Touch*>& ts, Event*) override {
        heard.push_back("touchesEnded" + std::to_string(ts.size()));
    }
    void onKeyReleased(int key, Event*) override { heard.push_back("key" + std::to_string(key)); }
    void onAcceleration(const Acceleration&, Event*) override { heard.push_back("acc"); }
};

class LayerTest : public EngineTest {
protected:
    EventDispatcher& events() { return director().getEventDispatcher(); }
    // Both fingers come in one batch, and the same ids are used for the end so that each release
    // belongs to its press.
    void tapTwoFingers() {
        events().injectTouches(TouchPhase::Began, {{1, Vec2(1, 1)}, {2, Vec2(9, 9)}});
        events().injectTouches(TouchPhase::Ended, {{1, Vec2(1, 1)}, {2, Vec2(9, 9)}});
    }
};

}  // namespace

TEST_F(LayerTest, CoversTheDesignArea) {
    director().setDesignResolution(Size(320, 640));
    // The size is taken from the director at creation, so the resolution has to be set first.
    EXPECT_EQ(Layer::create()->getContentSize(), Size(320, 640));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(320, 640));
}

TEST_F(LayerTest, TouchModesDecideWhichCallbacksRun) {
    Probe* p = createNode<Probe>();
    scene->addChild(p);
    p->setTouchEnabled(true);  // all at once by default
    tapTwoFingers();
    EXPECT_EQ(p->heard, (std::vector<std::string>{"touchesBegan2", "touchesEnded2"}));

    p->heard.clear();
    // The mode changes while touch is already on and must take effect without switching it off and
    // on again. The batch of two now arrives as separate calls: both begins, then both ends.
    p->setTouchMode(Layer::TouchMode::OneByOne);
    tapTwoFingers();
    EXPECT_EQ(p->heard, (std::vector<std::string>{"began", "began", "ended", "ended"}));

    p->heard.clear();
    p->setTouchEnabled(false);
    tapTwoFingers();
    EXPECT_TRUE(p->heard.empty());
    // Silence alone could come from a listener that ignores its events; this makes sure that none
    // is left registered.
    EXPECT_FALSE(events().hasListenersFor(p));
}

TEST_F(LayerTest, InputSwitchedOnOffStageStartsWhenTheLayerEnters) {
    // The handle keeps the layer alive while it has no parent to hold it.
    RefPtr<Probe> p = createNode<Probe>();
    p->setKeyboardEnabled(true);
    p->setAccelerometerEnabled(true);
    // Off stage the switches are only remembered, so neither event may be heard until the layer is
    // added to the scene.
    events().injectKeyReleased(kKeyBack);
    events().injectAcceleration(0, 0, -1);
    EXPECT_TRUE(p->heard.empty());
    scene->addChild(p.get());
    events().injectKeyReleased(kKeyBack);
    events().injectAcceleration(0, 0, -1);
    EXPECT_EQ(p->heard, (std::vector<std::string>{"key6", "acc"}));

    p->heard.clear();
    // On stage, switching off works at once; the layer needn't leave the scene first.
    p->setAccelerometerEnabled(false);
    events().injectAcceleration(2, 0, 0);
    EXPECT_TRUE(p->heard.empty());
    // Switching twice registers once.
    p->setKeyboardEnabled(true);
    events().injectKeyReleased(kKeyBack);
    EXPECT_EQ(p->heard, (std::vector<std::string>{"key6"}));
}
