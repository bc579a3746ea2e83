/*
 * Keeps running actions as entries in two lists and steps the live, unpaused ones on each update.
 * An action added outside update goes straight to entries_; one added while update walks that list
 * waits in pending_. Stopping an action marks its entry dead, and compact, put off while updating_
 * is set, drops the dead and moves the waiting entries over. Lookups and removals go through both
 * lists, so an action added in mid-update can be found or stopped at once.
 */
#include "engine/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/Log.h"
#include "engine/Node.h"

namespace eng {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ACTIONS: addAction refused: it needs an action and a target");
        return;
    }
    // The action starts before its entry exists, so a lookup made from inside startWithTarget does
    // not find it yet.
    action->startWithTarget(target);
    Entry e{target, RefPtr<Action>(action), paused, true};
    (updating_ ? pending_ : entries_).push_back(std::move(e));
}

void ActionManager::kill(Entry& e) {
    if (!e.alive) return;
    // Cleared before stop(), so if stop() leads back here for the same entry, the check above
    // returns and stop() is not called twice.
    e.alive = false;
    dirty_ = true;
    e.action->stop();
}

void ActionManager::removeAction(Action* action) {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.alive && e.action.get() == action) kill(e);
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    bool any = false;
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.alive && e.target == target) {
                kill(e);
                any = true;
            }
        }
    }
    if (any && !updating_) compact();
}

void ActionManager::forgetTarget(const Node* target) {
    bool any = false;
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.alive && e.target == target) {
                // This bypasses kill, which would call stop(), so dirty_ has to be set below as
                // well or compact would keep the dead entry.
                e.alive = false;
                e.action->forgetTarget();
                any = true;
            }
        }
    }
    if (any) {
        dirty_ = true;
        if (!updating_) compact();
    }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.alive && e.target == target && e.action->getTag() == tag) {
                // Only the first match goes, entries_ before pending_. compact shifts the vector
                // being looped over, so the return must follow directly.
                kill(e);
                if (!updating_) compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActions() {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) kill(e);
    }
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (auto* list : {&entries_, &pending_}) {
        for (const Entry& e : *list) {
            if (e.alive && e.target == target && e.action->getTag() == tag) return e.action.get();
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    size_t n = 0;
    for (auto* list : {&entries_, &pending_}) {
        for (const Entry& e : *list) n += (e.alive && e.target == target) ? 1 : 0;
    }
    return n;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto* list : {&entries_, &pending_}) {
        for (const Entry& e : *list) n += e.alive ? 1 : 0;
    }
    return n;
}

void ActionManager::pauseTarget(const Node* target) {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = true;
        }
    }
}

void ActionManager::resumeTarget(const Node* target) {
    for (auto* list : {&entries_, &pending_}) {
        for (Entry& e : *list) {
            if (e.target == target) e.paused = false;
        }
    }
}

void ActionManager::update(float dt) {
    assert(!updating_ && "ActionManager::update is not re-entrant");
    updating_ = true;
    // entries_ does not change size while updating (additions wait in pending_).
    for (size_t i = 0; i < entries_.size(); ++i) {
        // This reference and the raw action pointer below outlive step(): while updating_ is set,
        // removals only mark entries and free nothing.
        Entry& e = entries_[i];
        if (!e.alive || e.paused) continue;
        RefPtr<Node> keep(e.target);
        Action* action = e.action.get();
        action->step(dt);
        // step() may have stopped this very action; its entry is then dead already and isDone() is
        // not asked.
        if (e.alive && action->isDone()) kill(e);
    }
    // Cleared before compact, which otherwise would leave pending_ where it is.
    updating_ = false;
    compact();
}

void ActionManager::compact() {
    if (dirty_) {
        // Move the dead out first: releasing an action may run code that
        // touches this manager.
        std::vector<Entry> dead;
        // Stable, so the survivors keep their stepping order: A, dead B, C becomes A, C, and B
        // moves to dead.
        auto split =
            std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; });
        std::move(split, entries_.end(), std::back_inserter(dead));
        entries_.erase(split, entries_.end());
        auto split2 =
            std::stable_partition(pending_.begin(), pending_.end(), [](const Entry& e) { return e.alive; });
        std::move(split2, pending_.end(), std::back_inserter(dead));
        pending_.erase(split2, pending_.end());
        dirty_ = false;
        dead.clear();
    }
    if (!pending_.empty() && !updating_) {
        for (Entry& e : pending_) entries_.push_back(std::move(e));
        pending_.clear();
    }
}

}  // namespace eng
