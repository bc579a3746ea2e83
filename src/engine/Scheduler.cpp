/*
 * Drives callbacks from frame time, keeping them in two vectors: per-frame updates sorted by
 * priority, and keyed timers in scheduling order. While a tick runs, neither vector changes size:
 * add() puts newcomers in pending_, and removal just clears alive and sets dirty_. When the
 * outermost tick ends, compact() takes out the dead and merges pending_. This lets a callback
 * schedule, replace or remove timers, its own included, while update() still holds a reference to
 * the running one.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Log.h"

namespace eng {

namespace {
// Frame lengths add up in float; a timer due "now" must not slip a frame
// because of the last bit.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

template <class F>
void Scheduler::forEachLive(F&& f) {
    for (auto* list : {&updates_, &timers_, &pending_}) {
        for (Timer& t : *list) {
            if (t.alive) f(t);
        }
    }
}

// An update matches by target alone; a keyed timer needs its key as well. The pointer leads into a
// vector, so it is good only until add() or compact() changes the lists.
Scheduler::Timer* Scheduler::find(const std::string& key, const Ref* target, bool isUpdate) {
    Timer* found = nullptr;
    forEachLive([&](Timer& t) {
        if (!found && t.target == target && t.isUpdate == isUpdate && (isUpdate || t.key == key)) found = &t;
    });
    return found;
}

void Scheduler::add(Timer timer) {
    if (pausedTargets_.count(timer.target)) timer.paused = true;
    if (ticking_) {
        pending_.push_back(std::move(timer));
    } else if (timer.isUpdate) {
        // Lower priority first; equal priorities keep their order.
        auto at = std::upper_bound(updates_.begin(), updates_.end(), timer.priority,
                                   [](int p, const Timer& t) { return p < t.priority; });
        // With priorities 0, 0, 5 already there, a new 0 lands at index 2, behind its equals.
        updates_.insert(at, std::move(timer));
    } else {
        timers_.push_back(std::move(timer));
    }
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned times, float delay, bool paused) {
    if (!target || !callback) {
        log("SCHEDULER: timer \"%s\" refused: it needs a target and a callback", key.c_str());
        return;
    }
    if (times == 0) return;
    if (Timer* old = find(key, target, false)) {
        // Marked, not erased: the caller may be this timer's own callback, and erasing would
        // destroy the function being run. The entry stays in its list, skipped, until the next
        // compact().
        old->alive = false;
        dirty_ = true;
    }
    Timer t;
    t.callback = std::move(callback);
    t.target = target;
    t.key = key;
    t.interval = interval < 0 ? 0 : interval;
    t.remaining = times;
    t.delay = delay < 0 ? 0 : delay;
    t.paused = paused;
    add(std::move(t));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* t = find(key, target, false)) {
        t->alive = false;
        dirty_ = true;
        if (!ticking_) compact();
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return const_cast<Scheduler*>(this)->find(key, target, false) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, int priority, bool paused) {
    if (!target || !callback) {
        log("SCHEDULER: update refused: it needs a target and a callback");
        return;
    }
    unscheduleUpdate(target);
    Timer t;
    t.callback = std::move(callback);
    t.target = target;
    t.isUpdate = true;
    t.priority = priority;
    t.paused = paused;
    add(std::move(t));
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    if (Timer* t = find(std::string(), target, true)) {
        t->alive = false;
        dirty_ = true;
        if (!ticking_) compact();
    }
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    // The pause mark goes too, so a later object at the same address does not start paused.
    pausedTargets_.erase(target);
    forEachLive([&](Timer& t) {
        if (t.target == target) {
            t.alive = false;
            dirty_ = true;
        }
    });
    if (!ticking_) compact();
}

void Scheduler::unscheduleAll() {
    forEachLive([&](Timer& t) { t.alive = false; });
    dirty_ = true;
    pausedTargets_.clear();
    if (!ticking_) compact();
}

void Scheduler::pauseTarget(const Ref* target) {
    pausedTargets_.insert(target);
    forEachLive([&](Timer& t) {
        if (t.target == target) t.paused = true;
    });
}

// Also releases timers that were scheduled with paused set, not just those held by pauseTarget().
void Scheduler::resumeTarget(const Ref* target) {
    pausedTargets_.erase(target);
    forEachLive([&](Timer& t) {
        if (t.target == target) t.paused = false;
    });
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.count(target) != 0;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* list : {&updates_, &timers_, &pending_}) {
        for (const Timer& t : *list) n += t.alive ? 1 : 0;
    }
    return n;
}

void Scheduler::fire(Timer& t, float dt) {
    // Keep the target alive while its callback runs: the callback may remove
    // its own node from the tree.
    RefPtr<Ref> keep(t.target);
    t.callback(dt);
}

void Scheduler::update(float dt) {
    ++ticking_;
    // Lists only grow through pending_ while ticking, so references stay put.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Timer& t = updates_[i];
        if (t.alive && !t.paused) fire(t, dt);
    }
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (!t.alive || t.paused) continue;
        t.phase += dt;
        t.since += dt;
        // The first run waits for the delay alone, if there is one; later runs wait for the
        // interval, as delay is zeroed below. Delay 2 and interval 0.5 give runs at 2, 2.5 and 3.
        float due = t.delay > 0 ? t.delay : t.interval;
        if (t.phase + kTimeSlack < due) continue;
        float since = t.since;
        t.since = 0;
        // With interval 0.5 and a first frame of 1.3, phase becomes 0.8 and then 0.3: one run,
        // whose callback gets 1.3, and the next is due 0.2 later.
        t.phase -= due;
        if (t.phase < kTimeSlack) t.phase = 0;
        // Runs missed in one long frame are dropped; the rhythm stays.
        if (t.interval > 0 && t.phase >= t.interval) t.phase = std::fmod(t.phase, t.interval);
        if (t.interval <= 0) t.phase = 0;
        t.delay = 0;
        // The bookkeeping is finished before fire(). On its last run the timer is already dead, so
        // the callback can schedule the same key anew without find() returning this entry.
        bool last = t.remaining != kForever && --t.remaining == 0;
        if (last) {
            t.alive = false;
            dirty_ = true;
        }
        fire(t, since);
    }
    --ticking_;
    if (ticking_ == 0) compact();
}

void Scheduler::compact() {
    if (dirty_) {
        // Take the dead out before destroying them: a callback's captures may,
        // as they go, unschedule timers (a node's destructor does) and so
        // come back here.
        std::vector<Timer> dead;
        for (auto* list : {&updates_, &timers_}) {
            // Stable, because the scheduling order must survive, and so must the sorting that
            // upper_bound in add() relies on.
            auto split =
                std::stable_partition(list->begin(), list->end(), [](const Timer& t) { return t.alive; });
            std::move(split, list->end(), std::back_inserter(dead));
            list->erase(split, list->end());
        }
        // Reset before the destructors run, so a removal they trigger can set it again and have
        // its own compact() act on it.
        dirty_ = false;
        dead.clear();
    }
    if (!pending_.empty()) {
        std::vector<Timer> joining;
        joining.swap(pending_);
        for (Timer& t : joining) {
            if (t.alive) add(std::move(t));
        }
    }
}

}  // namespace eng
