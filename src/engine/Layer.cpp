/*
 * Turns a node's input switches into dispatcher listeners. Each setter stores the wanted state,
 * then a register method builds a listener whose lambdas forward to the layer's virtual callbacks
 * and adds it with this node as its target. The flags say what is wanted and the RefPtrs hold the
 * current listener, so a listener can be thrown away and built again from the flags. didEnterStage
 * does just that for listeners that are no longer registered.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace eng {

namespace {
EventDispatcher& events() {
    return Director::instance().getEventDispatcher();
}
}  // namespace

Layer* Layer::create() {
    return createNode<Layer>();
}

bool Layer::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

// Takes the slot by reference so one routine serves all three listeners. The dispatcher is told
// first, while the slot still keeps the listener alive for the raw pointer. An empty slot is left
// as it is.
void Layer::drop(RefPtr<EventListener>& listener) {
    if (listener) events().removeEventListener(listener.get());
    listener.reset();
}

void Layer::setTouchEnabled(bool enabled) {
    // A repeated call with the same value stops here and keeps the present listener instead of
    // replacing it.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    drop(touchListener_);
    if (enabled) registerTouch();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == touchMode_) return;
    touchMode_ = mode;
    // The two modes need different listener classes, so a live listener is replaced, not adjusted.
    // With touch off the mode is just stored for the next registerTouch.
    if (touchEnabled_) {
        drop(touchListener_);
        registerTouch();
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    swallowTouches_ = swallow;
    // The cast relies on registerTouch creating this class exactly when the mode is OneByOne, and
    // on setTouchMode replacing the listener whenever the mode changes.
    if (touchListener_ && touchMode_ == TouchMode::OneByOne) {
        static_cast<EventListenerTouchOneByOne*>(touchListener_.get())->setSwallowTouches(swallow);
    }
}

void Layer::setKeyboardEnabled(bool enabled) {
    if (enabled == keyboardEnabled_) return;
    keyboardEnabled_ = enabled;
    drop(keyboardListener_);
    if (enabled) registerKeyboard();
}

void Layer::setAccelerometerEnabled(bool enabled) {
    if (enabled == accelerometerEnabled_) return;
    accelerometerEnabled_ = enabled;
    drop(accelerometerListener_);
    if (enabled) registerAccelerometer();
}

void Layer::registerTouch() {
    if (touchMode_ == TouchMode::OneByOne) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallowTouches_);
        // The lambdas capture a plain this, so the listener doesn't keep the layer alive and must
        // not fire after the layer is gone.
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        touchListener_ = l;
    } else {
        auto* l = EventListenerTouchAllAtOnce::create();
        l->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
        l->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
        l->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
        l->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) { onTouchesCancelled(t, e); };
        touchListener_ = l;
    }
    events().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Layer::registerKeyboard() {
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [this](int key, Event* e) { onKeyPressed(key, e); };
    l->onKeyReleased = [this](int key, Event* e) { onKeyReleased(key, e); };
    keyboardListener_ = l;
    events().addEventListenerWithSceneGraphPriority(l, this);
}

void Layer::registerAccelerometer() {
    auto* l =
        EventListenerAcceleration::create([this](const Acceleration& a, Event* e) { onAcceleration(a, e); });
    accelerometerListener_ = l;
    events().addEventListenerWithSceneGraphPriority(l, this);
}

void Layer::didEnterStage() {
    // The dispatcher dropped our listeners when we last left the stage.
    if (touchListener_ && !touchListener_->isRegistered()) {
        touchListener_.reset();
        registerTouch();
    }
    if (keyboardListener_ && !keyboardListener_->isRegistered()) {
        keyboardListener_.reset();
        registerKeyboard();
    }
    if (accelerometerListener_ && !accelerometerListener_->isRegistered()) {
        accelerometerListener_.reset();
        registerAccelerometer();
    }
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}
void Layer::onTouchesBegan(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesMoved(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesEnded(const std::vector<Touch*>&, Event*) {}
void Layer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}
void Layer::onKeyPressed(int, Event*) {}
void Layer::onKeyReleased(int, Event*) {}
void Layer::onAcceleration(const Acceleration&, Event*) {}

}  // namespace eng
