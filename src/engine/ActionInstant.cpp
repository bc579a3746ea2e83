/*
 * Instant actions: each does its work in execute, which ActionInstant::step calls once per run.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc(std::move(fn));
    a->autorelease();
    return a;
}

void CallFunc::execute() {
    // An empty function is allowed and does nothing.
    if (fn_) fn_();
}

Show* Show::create() {
    auto* a = new Show;
    a->autorelease();
    return a;
}

void Show::execute() {
    if (target_) target_->setVisible(true);
}

FiniteTimeAction* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    auto* a = new Hide;
    a->autorelease();
    return a;
}

void Hide::execute() {
    if (target_) target_->setVisible(false);
}

FiniteTimeAction* Hide::reverse() const {
    return Show::create();
}

RemoveSelf* RemoveSelf::create() {
    auto* a = new RemoveSelf;
    a->autorelease();
    return a;
}

void RemoveSelf::execute() {
    // Cleanup may stop this very action and clear target_, so nothing may use the node after this
    // call.
    if (target_) target_->removeFromParent(true);
}

}  // namespace eng
