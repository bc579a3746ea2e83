#pragma once
// Runs the actions of all nodes. The director advances it once per frame,
// after the timers. Nodes use it through runAction / stopAllActions; it holds
// a reference to every running action, none to the nodes (a node removes its
// actions on cleanup and destruction). During a step the target is retained.
//
// An action added during a frame first advances on the next frame; one
// stopped during a frame does not advance again.
#include <unordered_set>
#include <vector>

#include "engine/Action.h"

namespace eng {

class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts action on target (startWithTarget runs now). paused: held until
    // resumeTarget.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    // For a node's destructor: drops its actions without calling their
    // stop() (which would touch the half-destroyed node).
    void forgetTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        RefPtr<Action> action;
        bool paused;
        bool alive;
    };
    void kill(Entry& e);
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  // added during update
    bool updating_ = false;
    bool dirty_ = false;
};

}  // namespace eng
