#pragma once
// Listeners: sets of callbacks registered with the EventDispatcher, either
// bound to a node (scene-graph priority: the front-most node first) or with a
// fixed priority. Empty callbacks are skipped. Listeners are reference
// counted; create() returns them autoreleased and the dispatcher retains what
// it registers.
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration };
    Type getType() const { return type_; }

    // A disabled listener gets nothing (and loses no registration).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Paused through EventDispatcher::pause/resumeEventListenersForTarget.
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    // Null for fixed-priority listeners.
    Node* getNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    unsigned long order_ = 0;  // registration order, ties of equal priority
};

// One touch at a time. onTouchBegan returns true to claim the touch: only a
// claimant gets its moved, ended and cancelled calls. A swallowing listener
// that claims a touch keeps it from every listener behind it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    bool swallow_ = false;
    std::vector<int> claimed_;  // ids of the touches this listener claimed
};

// All touches of an input at once (touches not swallowed by a one-by-one
// listener).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Callback = std::function<void(const std::vector<Touch*>&, Event*)>;
    Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

private:
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
};

// Key presses and releases with their key code (kKeyBack ...).
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(std::function<void(const Acceleration&, Event*)> callback);
    std::function<void(const Acceleration&, Event*)> onAcceleration;

private:
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
};

}  // namespace eng
