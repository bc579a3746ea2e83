#pragma once
// Timed changes of a node (move, scale, fade, frame animation ...), run with
// Node::runAction and advanced once per frame by the action manager.
//
// Durations are exact: an action of duration d reaches its end state exactly
// (update(1)) once d seconds of frame time have passed, whatever the frame
// lengths, and step() hands back the part of the frame it did not need, so a
// sequence starts its next action with that leftover time.
//
// Deriving: most actions derive from ActionInterval and implement
// startWithTarget (call the base first, then read the target's start state)
// and update(t). Instant actions derive from ActionInstant and implement
// execute(). An action runs on one node at a time; build a new one for each
// node.
#include "engine/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to target (not null) and resets it to its start.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped: unbinds it from its target,
    // leaving the target as it is.
    virtual void stop();
    virtual bool isDone() const = 0;
    // Advances by dt seconds; returns the seconds of dt left over after the
    // action finished (0 while it runs).
    virtual float step(float dt) = 0;

    // Null when not running.
    Node* getTarget() const { return target_; }
    // Unbinds without running stop(): for a target that is being destroyed,
    // which stop() code must not touch.
    void forgetTarget() { target_ = nullptr; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action that ends by itself after getDuration() seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds < 0 ? 0 : seconds; }
    // A new (autoreleased) action that plays this one backwards, or null when
    // it has none.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

// Base of actions that interpolate over their duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    float step(float dt) override;
    // t runs from 0 to 1; the last call of a run is exactly update(1).
    virtual void update(float t) = 0;
    float getElapsed() const { return elapsed_; }

protected:
    explicit ActionInterval(float duration) { setDuration(duration); }

private:
    float elapsed_ = 0;
    bool done_ = false;
};

// Base of actions that act once, the first time they are stepped.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    float step(float dt) override;
    virtual void execute() = 0;

private:
    bool done_ = false;
};

}  // namespace eng
