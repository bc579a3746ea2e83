#pragma once
// Actions that act once: call-backs and visibility changes, mostly used as
// steps of a Sequence. Every create() returns an autoreleased action.
#include <functional>

#include "engine/Action.h"

namespace eng {

// Calls a function. The function may stop the action, remove the node or
// start other actions on it.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void execute() override;
    FiniteTimeAction* reverse() const override { return create(fn_); }

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    FiniteTimeAction* reverse() const override;
};

// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void execute() override;
};

}  // namespace eng
