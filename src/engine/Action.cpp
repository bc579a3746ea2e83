#include "engine/Action.h"

#include <cassert>

namespace eng {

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
    if (dt >= remaining) {
        elapsed_ = duration_;
        done_ = true;
        update(1);
        return dt - remaining;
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
