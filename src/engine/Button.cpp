/*
 * Shows one of three child sprites according to the enabled and highlighted flags, and turns a
 * single touch into a series of callback events. While on the stage the button has a listener
 * whose handlers lead to onBegan, onMoved and onEnded; tracking_ ties them together, so moves and
 * lifts count only after an accepted start. Changes to the flags go through updateImages(), which
 * leaves at most one sprite visible.
 */
#include "engine/Button.h"

#include "engine/Director.h"
#include "engine/Touch.h"

namespace eng {

Button::Button() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       ImageSource source) {
    auto* b = createNode<Button>();
    b->loadTextures(normal, pressed, disabled, source);
    return b;
}

Sprite* Button::makeImage(const std::string& name, ImageSource source) {
    if (name.empty()) return nullptr;
    return source == ImageSource::File ? Sprite::create(name) : Sprite::createWithSpriteFrameName(name);
}

// May be called again at any time: the old sprites are removed as children before their slots are
// refilled. An empty name leaves its slot null, and getShownImage() then falls back to the normal
// image.
void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          ImageSource source) {
    for (RefPtr<Sprite>* slot : {&normal_, &pressed_, &disabled_}) {
        if (*slot) removeChild(slot->get(), true);
        slot->reset();
    }
    normal_ = makeImage(normal, source);
    pressed_ = makeImage(pressed, source);
    disabled_ = makeImage(disabled, source);
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (!s) continue;
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(Vec2(0, 0));
        addChild(s);
    }
    // hit() tests against this size, so without a normal image the button has no area to touch.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
    updateImages();
}

Sprite* Button::getShownImage() const {
    if (!enabled_) return disabled_ ? disabled_.get() : normal_.get();
    if (highlighted_) return pressed_ ? pressed_.get() : normal_.get();
    return normal_.get();
}

void Button::updateImages() {
    Sprite* shown = getShownImage();
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
}

void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    // tracking_ stays set, so a finger already down still gets its closing event, which onEnded()
    // then reports as Canceled.
    if (!enabled) highlighted_ = false;
    updateImages();
}

void Button::setHighlighted(bool on) {
    highlighted_ = on;
    updateImages();
}

void Button::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    // Reaches a listener already in use; otherwise didEnterStage() applies the stored value.
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Button::didEnterStage() {
    // The dispatcher drops node-bound listeners when the node leaves the
    // stage, so each entry registers a fresh one.
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallow_);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { onEnded(t, true); };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// A touch in progress is forgotten here without a callback, and the flags are reset so that the
// button comes back unpressed.
void Button::willExitStage() {
    if (listener_) Director::instance().getEventDispatcher().removeEventListener(listener_.get());
    listener_.reset();
    tracking_ = false;
    highlighted_ = false;
    updateImages();
}

// A hidden ancestor hides the button too, though its own visible flag stays true.
bool Button::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Button::hit(Vec2 location) const {
    Size s = getContentSize();
    return Rect(Vec2(), s).containsPoint(convertToNodeSpace(location));
}

void Button::notify(TouchEventType type) {
    if (!callback_) return;
    RefPtr<Button> keep(this);  // the handler may remove the button
    // The handler may set another callback, which would destroy the function while it runs; the
    // copy keeps it alive.
    TouchCallback callback = callback_;
    callback(this, type);
}

bool Button::onBegan(Touch* touch) {
    // Returning false leaves the touch unclaimed. A second finger is refused while the first is
    // tracked.
    if (!enabled_ || tracking_ || !shownOnScreen() || !hit(touch->getLocation())) return false;
    tracking_ = true;
    setHighlighted(true);
    notify(TouchEventType::Began);
    return true;
}

void Button::onMoved(Touch* touch) {
    if (!tracking_) return;
    // Sliding off shows the normal image and sliding back shows the pressed one again; Moved is
    // sent either way.
    setHighlighted(enabled_ && hit(touch->getLocation()));
    notify(TouchEventType::Moved);
}

void Button::onEnded(Touch* touch, bool cancelled) {
    if (!tracking_) return;
    // State is settled before the callback, so the handler finds the button released and may
    // disable or remove it.
    tracking_ = false;
    setHighlighted(false);
    bool over = !cancelled && enabled_ && shownOnScreen() && hit(touch->getLocation());
    notify(over ? TouchEventType::Ended : TouchEventType::Canceled);
}

}  // namespace eng
