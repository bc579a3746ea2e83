#include "engine/Action.h"

#include <cassert>

namespace eng {

namespace {
constexpr float kTimeSlack = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    assert(target && "Action::startWithTarget: target is null");
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

float ActionInterval::step(float dt) {
    if (done_) return dt;
    if (dt < 0) dt = 0;
    float remaining = duration_ - elapsed_;
    // Frame lengths add up in float: sixty frames of 1/60 s end a 1 s action
    // on the sixtieth frame, not one later.
    if (dt + kTimeSlack >= remaining) {
        elapsed_ = duration_;
        done_ = true;
        update(1);
        // What is left of the frame goes on to the next action; crumbs of
        // float rounding do not.
        float left = dt - remaining;
        return left > kTimeSlack ? left : 0;
    }
    elapsed_ += dt;
    update(elapsed_ / duration_);
    return 0;
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

float ActionInstant::step(float dt) {
    if (!done_) {
        done_ = true;
        execute();
    }
    return dt;
}

}  // namespace eng
