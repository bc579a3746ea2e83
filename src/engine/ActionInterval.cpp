/*
 * Changes a node's position, scale, rotation, opacity or visibility over time, and chains or
 * repeats such changes. An action that changes a node records the node's state in startWithTarget;
 * ActionInterval::step then calls update(t), which works out the value for t from that record, not
 * from the previous frame. The composites have no update: their step loops over stepInner, which
 * runs one inner action at a time and hands on the unused frame time. A composite must be started
 * before it is stepped, because its inner actions take their target from it.
 */
#include "engine/ActionInterval.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

namespace {
template <class T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

// At t = 1 the float sum can miss b by a rounding error, so the "To" actions below set their
// stored end value once t reaches 1.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// One step of a composite's inner action (a sequence's current one, a
// repeat's): starts it on the composite's target when it has not started,
// steps it by `left`, which keeps the time it did not use, and stops it once
// done. True when it is done; false while it runs, or when a call-back inside
// it stopped the composite (its target is gone).
bool stepInner(const Action& composite, FiniteTimeAction* inner, bool& started, float& left) {
    if (!started) {
        inner->startWithTarget(composite.getTarget());
        // Set before the step, so that when a call-back stops the composite, its stop() reaches
        // this inner action too.
        started = true;
    }
    left = inner->step(left);
    // Must come before the isDone test: a CallFunc already counts as done while its function runs,
    // so without this check a stopped composite would go on and start its next action on a null
    // target.
    if (!composite.getTarget()) return false;
    if (!inner->isDone()) return false;
    inner->stop();
    started = false;
    return true;
}
}  // namespace

// ---- moves ----

MoveTo* MoveTo::create(float duration, Vec2 position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // After stop() or forgetTarget() there is no node left to move.
    if (!target_) return;
    target_->setPosition(t >= 1 ? end_ : Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    return autoreleased(new MoveBy(duration, delta));
}

// The end is worked out anew at each start, so repeats add up: with a delta of 5, a node at x = 10
// ends the first round at 15 and the second at 20.
void MoveBy::startWithTarget(Node* target) {
    MoveTo::startWithTarget(target);
    end_ = start_ + delta_;
}

FiniteTimeAction* MoveBy::reverse() const {
    return create(getDuration(), Vec2(-delta_.x, -delta_.y));
}

// ---- scale ----

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
    }
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

FiniteTimeAction* ScaleBy::reverse() const {
    // A factor of 0 loses the old scale, and no factor brings it back.
    if (fx_ == 0 || fy_ == 0) return nullptr;
    return create(getDuration(), 1 / fx_, 1 / fy_);
}

// ---- rotation ----

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * (t >= 1 ? 1 : t));
}

FiniteTimeAction* RotateBy::reverse() const {
    return create(getDuration(), -delta_);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

// Turns straight through the numbers, not the shorter way round: from 350 to 10 the halfway value
// is 180.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(t >= 1 ? end_ : lerp(start_, end_, t));
}

// ---- opacity and visibility ----

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = t >= 1 ? end_ : lerp(start_, end_, t);
    // Rounds instead of cutting off: halfway from 255 to 0 is 127.5, which gives 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(v)));
}

Blink* Blink::create(float duration, unsigned times) {
    return autoreleased(new Blink(duration, times));
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    // Handled first because at t = 1 the remainder below can come out as 0, which would leave the
    // node hidden.
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // With times_ = 2 a slice is 0.5: t = 0.3 leaves 0.3, past the half of 0.25, so the node
    // shows; t = 0.6 leaves 0.1, so it is hidden.
    float slice = 1.0f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m >= slice / 2);
}

void Blink::stop() {
    // Needs the target, so it runs before the base stop() clears it.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

// ---- sequence ----

Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        actions_.emplace_back(a);
        total += a->getDuration();
    }
    setDuration(total);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions));
}

// Starts no inner action yet. Each one starts when its turn comes, so a MoveBy measures from where
// the action before it left the node.
void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    index_ = 0;
    started_ = false;
    done_ = false;
}

void Sequence::stop() {
    if (started_ && index_ < actions_.size()) actions_[index_]->stop();
    started_ = false;
    FiniteTimeAction::stop();
}

float Sequence::step(float dt) {
    if (done_) return dt;
    float left = dt;
    // Goes on even when left is 0, so an instant action after a finished one still runs in this
    // frame. With a 0.3 s move and then a delay, a 0.4 s frame ends the move and gives the delay
    // 0.1 s.
    while (index_ < actions_.size()) {
        if (!stepInner(*this, actions_[index_].get(), started_, left)) return 0;
        ++index_;
    }
    done_ = true;
    return left;
}

FiniteTimeAction* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> back;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        back.push_back(r);
    }
    return create(back);
}

// ---- repeat ----

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    setDuration(action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // Checked here because the constructor reads the action's duration.
    if (!action) {
        log("ACTIONS: Repeat of no action; nothing made");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    count_ = 0;
    started_ = false;
    done_ = false;
}

void Repeat::stop() {
    // The inner action is stopped while it still has its target, so a Blink cut off midway can put
    // the visibility back.
    if (started_) inner_->stop();
    started_ = false;
    FiniteTimeAction::stop();
}

float Repeat::step(float dt) {
    if (done_) return dt;
    float left = dt;
    // stepInner clears started_ after each round, so the next round calls startWithTarget again
    // and reads the node's state afresh.
    while (count_ < times_) {
        if (!stepInner(*this, inner_.get(), started_, left)) return 0;
        ++count_;
    }
    done_ = true;
    return left;
}

FiniteTimeAction* Repeat::reverse() const {
    FiniteTimeAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

RepeatForever::RepeatForever(FiniteTimeAction* action) : inner_(action) {}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("ACTIONS: RepeatForever of no action; nothing made");
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    started_ = false;
}

void RepeatForever::stop() {
    if (started_) inner_->stop();
    started_ = false;
    Action::stop();
}

// A 0.5 s frame over a 0.2 s action finishes two rounds and puts 0.1 s into a third. An action
// without duration hands back all its time, so the loop would never end without the duration test.
float RepeatForever::step(float dt) {
    float left = dt;
    for (;;) {
        if (!stepInner(*this, inner_.get(), started_, left)) return 0;
        // Without duration (or time left) the next round starts next frame.
        if (inner_->getDuration() <= 0 || left <= 0) return 0;
    }
}

}  // namespace eng
