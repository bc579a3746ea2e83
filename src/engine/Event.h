#pragma once
// Input events as small values. The dispatcher builds one per injected input
// and passes it to each listener in turn; it lives only during dispatch.
#include <vector>

#include "engine/Geometry.h"

namespace eng {

class Node;
class Touch;

// Key codes of the keys the game listens to.
enum KeyCode : int {
    kKeyBack = 6,    // the device's back key (Escape on the desktop)
    kKeyMenu = 15,   // the device's menu key
    kKeySpace = 62,  // the space bar of a computer keyboard
};

// Acceleration in units of gravity, device axes.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;  // seconds
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Event {
public:
    enum class Type { Touch, Keyboard, Acceleration };
    explicit Event(Type type) : type_(type) {}
    Type getType() const { return type_; }
    // No later listener gets this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the listener being called (null for fixed-priority ones).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    EventTouch(TouchPhase phase, std::vector<Touch*> touches)
        : Event(Type::Touch), phase_(phase), touches_(std::move(touches)) {}
    TouchPhase getPhase() const { return phase_; }
    const std::vector<Touch*>& getTouches() const { return touches_; }

private:
    TouchPhase phase_;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(int keyCode, bool pressed) : Event(Type::Keyboard), keyCode_(keyCode), pressed_(pressed) {}
    int getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    int keyCode_;
    bool pressed_;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::Acceleration), acc_(acc) {}
    const Acceleration& getAcceleration() const { return acc_; }

private:
    Acceleration acc_;
};

}  // namespace eng
