#pragma once
// The timed actions: moves, scales, rotations, fades, blinking, delays and
// the composites (sequence, repeat). Every create() returns an autoreleased
// action; durations are in seconds.
#include <initializer_list>
#include <vector>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace eng {

// Moves to an absolute position.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 position) : ActionInterval(duration), end_(position) {}
    Vec2 start_, end_;
};

// Moves by an offset from where the node is when the action starts.
class MoveBy : public MoveTo {
public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

protected:
    MoveBy(float duration, Vec2 delta) : MoveTo(duration, Vec2()), delta_(delta) {}
    Vec2 delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor) { return create(duration, factor, factor); }
    static ScaleBy* create(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

protected:
    ScaleBy(float duration, float fx, float fy) : ScaleTo(duration, 1, 1), fx_(fx), fy_(fy) {}
    float fx_, fy_;
};

// Turns by degrees (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    RotateBy(float duration, float degrees) : ActionInterval(duration), delta_(degrees) {}
    float delta_, start_ = 0;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    float start_ = 0, end_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    uint8_t start_ = 255, end_;
};

struct FadeIn {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 255); }
};
struct FadeOut {
    static FadeTo* create(float duration) { return FadeTo::create(duration, 0); }
};

// Hides and shows the node `times` times over the duration (each blink: half
// hidden, then half shown); the node's visibility is put back at the end or
// when stopped.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink(float duration, unsigned times) : ActionInterval(duration), times_(times ? times : 1) {}
    unsigned times_;
    bool originalVisible_ = true;
};

// Does nothing for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    FiniteTimeAction* reverse() const override { return create(getDuration()); }

protected:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

// Runs its actions one after the other; leftover time of one goes to the next,
// and instant actions at a boundary run in the same frame.
class Sequence : public FiniteTimeAction {
public:
    // Null entries are skipped; an empty sequence finishes at once.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    float step(float dt) override;
    // Reverses each action and their order; null if any has no reverse.
    FiniteTimeAction* reverse() const override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    size_t index_ = 0;
    bool started_ = false;
    bool done_ = false;
};

// Runs an action `times` times in a row (0: finishes at once). Null action:
// null result and a log line.
class Repeat : public FiniteTimeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return done_; }
    float step(float dt) override;
    FiniteTimeAction* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_, count_ = 0;
    bool started_ = false;
    bool done_ = false;
};

// Runs an action again and again until stopped. An inner action without
// duration runs once per frame.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    float step(float dt) override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    explicit RepeatForever(FiniteTimeAction* action);
    RefPtr<FiniteTimeAction> inner_;
    bool started_ = false;
};

}  // namespace eng
