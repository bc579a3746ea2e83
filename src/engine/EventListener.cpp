/*
 * Creates the listener kinds as autoreleased objects: a new listener lasts only until the
 * autorelease pool drains unless something retains it, as the dispatcher does on registration, so
 * register or retain it in the frame that creates it.
 */
#include "engine/EventListener.h"

namespace eng {

namespace {
template <class T>
T* autoreleased(T* listener) {
    listener->autorelease();
    return listener;
}
}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return autoreleased(new EventListenerTouchOneByOne);
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return autoreleased(new EventListenerTouchAllAtOnce);
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return autoreleased(new EventListenerKeyboard);
}

EventListenerAcceleration* EventListenerAcceleration::create(
    std::function<void(const Acceleration&, Event*)> callback) {
    auto* l = new EventListenerAcceleration;
    l->onAcceleration = std::move(callback);
    return autoreleased(l);
}

}  // namespace eng
