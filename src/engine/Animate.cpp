/*
 * Turns an interval's progress into a frame index and sets that frame on the target sprite.
 * startWithTarget saves the sprite's own frame, update swaps frames, and stop may put the saved
 * one back.
 */
#include "engine/Animate.h"

#include <cassert>
#include <cmath>

#include "engine/Log.h"

namespace eng {

Animate::Animate(Animation* animation) : ActionInterval(animation->getDuration()), animation_(animation) {}

Animate* Animate::create(Animation* animation) {
    assert(animation && "Animate::create needs an animation");
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    if (!sprite_) log("Animate: the target is not a sprite; the animation does nothing");
    original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // Matches no index, so the first update sets a frame even when it is frame 0.
    shown_ = SIZE_MAX;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const size_t n = frames.size();
    const size_t total = n * animation_->getLoops();
    // Frame k of the whole run shows from k/total to (k+1)/total; t = 1
    // shows the last frame.
    size_t k = t >= 1 ? total - 1 : size_t(std::floor(double(t) * double(total)));
    if (k >= total) k = total - 1;
    size_t index = k % n;
    if (index == shown_) return;
    shown_ = index;
    sprite_->setSpriteFrame(frames[index].get());
}

void Animate::stop() {
    // Must come before sprite_ and original_ are cleared.
    if (sprite_ && animation_->getRestoreOriginalFrame()) sprite_->setSpriteFrame(original_.get());
    sprite_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

FiniteTimeAction* Animate::reverse() const {
    Animate* a = create(animation_->reversed());
    a->setDuration(getDuration());
    return a;
}

}  // namespace eng
