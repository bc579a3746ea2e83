#pragma once
// A full-screen node that groups a screen's or a dialog's content and takes
// input through overridable callbacks. Each input kind is switched on with
// its set...Enabled call; the layer then registers a listener bound to itself
// (scene-graph priority) whenever it is on stage. Turning one off removes the
// listener. Pausing the layer's listeners (EventDispatcher::
// pauseEventListenersForTarget(layer)) pauses all of them.
#include <vector>

#include "engine/Event.h"
#include "engine/EventListener.h"
#include "engine/Node.h"

namespace eng {

class Layer : public Node {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    // New empty layer, autoreleased.
    static Layer* create();
    bool init() override;

    // Touch input through the touch callbacks below; mode and swallowing
    // take effect the next time touch is enabled (or at once while it is).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    void setSwallowsTouches(bool swallow);
    bool isSwallowsTouches() const { return swallowTouches_; }
    // Key presses and releases (the back key is kKeyBack).
    void setKeyboardEnabled(bool enabled);
    bool isKeyboardEnabled() const { return keyboardEnabled_; }
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }

    // One-by-one mode. Return true to claim the touch (default: decline).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // All-at-once mode.
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event);
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event);
    virtual void onKeyPressed(int keyCode, Event* event);
    virtual void onKeyReleased(int keyCode, Event* event);
    virtual void onAcceleration(const Acceleration& acceleration, Event* event);

protected:
    void didEnterStage() override;

private:
    void registerTouch();
    void registerKeyboard();
    void registerAccelerometer();
    void drop(RefPtr<EventListener>& listener);

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    bool swallowTouches_ = false;
    bool keyboardEnabled_ = false;
    bool accelerometerEnabled_ = false;
    // The listeners while their input is on; registered again on each entry
    // to the stage (the dispatcher drops them when the layer leaves it).
    RefPtr<EventListener> touchListener_;
    RefPtr<EventListener> keyboardListener_;
    RefPtr<EventListener> accelerometerListener_;
};

}  // namespace eng
