#pragma once
// Delivers input to listeners. The host (desktop window, scripts, tests)
// injects touches, keys and accelerometer readings in design coordinates
// between frames; each inject call dispatches at once.
//
// Order: listeners with a negative fixed priority (lowest first), then the
// node-bound listeners front-most first (the reverse of drawing order: higher
// global z first, later drawn first), then positive fixed priorities. Equal
// priorities: the later registered first. Touches go to one-by-one listeners
// before all-at-once listeners.
//
// A node-bound listener only hears events while its node is on stage and it is
// not paused; it is removed when its node leaves the stage (register in init
// or onEnter). Listeners may be added or removed from inside callbacks: a
// listener added during a dispatch hears the next event; one removed (or
// whose node is removed) hears nothing more. The listener and its node are
// retained while their callback runs.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Geometry.h"

namespace eng {

class Node;

struct TouchInput {
    int id;
    Vec2 location;  // design points
};

// Hears every input injected, before it is dispatched (a session recorder).
class InputObserver {
public:
    virtual ~InputObserver() = default;
    virtual void onTouches(TouchPhase phase, const std::vector<TouchInput>& touches) = 0;
    virtual void onKey(int keyCode, bool pressed) = 0;
    virtual void onAcceleration(double x, double y, double z) = 0;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // Registers listener (not null, not yet registered) for node (not null).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    // recursive: also the listeners of the node's descendants.
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    bool hasListenersFor(const Node* node) const;
    size_t listenerCount() const;

    // ---- inject (design coordinates) ----
    void injectTouchBegan(int id, Vec2 location) { injectTouches(TouchPhase::Began, {{id, location}}); }
    void injectTouchMoved(int id, Vec2 location) { injectTouches(TouchPhase::Moved, {{id, location}}); }
    void injectTouchEnded(int id, Vec2 location) { injectTouches(TouchPhase::Ended, {{id, location}}); }
    void injectTouchCancelled(int id, Vec2 location) {
        injectTouches(TouchPhase::Cancelled, {{id, location}});
    }
    // Several fingers in one input. A began with an id already down first
    // cancels that touch; moved/ended with an unknown id are ignored.
    void injectTouches(TouchPhase phase, const std::vector<TouchInput>& touches);
    // A tap: began and ended at one point.
    void injectTap(int id, Vec2 location) {
        injectTouchBegan(id, location);
        injectTouchEnded(id, location);
    }
    void injectKeyPressed(int keyCode);
    void injectKeyReleased(int keyCode);
    void injectAcceleration(double x, double y, double z, double timestamp = 0);
    // Cancels every touch that is down (e.g. the app goes to the background).
    void cancelAllTouches();
    size_t touchesDown() const { return touches_.size(); }
    // The observer hears every later inject call; null for none. Not owned:
    // it must stay alive until replaced.
    void setInputObserver(InputObserver* observer) { observer_ = observer; }
    // Drops the touches that are down without telling any listener (tests).
    void forgetAllTouches() { touches_.clear(); }

private:
    InputObserver* observer_ = nullptr;
    void add(EventListener* listener);
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type) const;
    static bool isLive(const EventListener* l);
    void dispatchTouchPhase(TouchPhase phase, const std::vector<Touch*>& touches);
    // Drops every one-by-one listener's claim on a touch that is over.
    void forgetClaims(int touchId);
    void forTargets(Node* node, bool recursive, const std::function<void(EventListener&)>& f);

    std::vector<RefPtr<EventListener>> listeners_;
    std::unordered_map<int, RefPtr<Touch>> touches_;
    unsigned long nextOrder_ = 0;
};

}  // namespace eng
