#pragma once
// Timers of the frame loop. The director advances the scheduler once per
// frame by the frame's dt (it never reads a clock). Every timer belongs to a
// target (usually a Node) and has a key unique for that target.
//
// Rules:
//   - Per-frame updates run first (lower priority first, then in order of
//     scheduling), then the keyed timers in order of scheduling.
//   - A timer scheduled or rescheduled during a tick first runs on the next
//     tick. A timer unscheduled during a tick (its own callback included)
//     does not run again, not even later in the same tick.
//   - A timer keeps its rhythm: time past its due moment counts toward the
//     next run, so a 1/60 s timer under frames of 0.016 s still runs 60
//     times a second. It fires at most once per tick; runs missed in one long
//     frame are dropped. Its callback gets the seconds since it last fired
//     (or since it was scheduled).
//   - The scheduler does not own its targets. Whoever owns a target removes
//     its timers before it goes (Node does this on cleanup and destruction);
//     during a callback the target is retained, so the callback may remove
//     its own node.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/Ref.h"

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kForever = 0xffffffffu;

    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs callback every interval seconds (0: every tick) after an initial
    // delay; times: how many runs in all, kForever for no end. Replaces a
    // timer of the same target and key. paused: start held (see pauseTarget).
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned times = kForever, float delay = 0, bool paused = false);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Calls callback(dt) every tick before the keyed timers; one per target.
    void scheduleUpdate(Callback callback, Ref* target, int priority = 0, bool paused = false);
    void unscheduleUpdate(const Ref* target);

    // Removes every timer and the update of target.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    // A paused target's timers keep their progress and do not advance;
    // timers scheduled for it while paused start paused.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Advances every timer by dt seconds and runs the due callbacks.
    void update(float dt);

    // Live timers (updates included), for tests and diagnostics.
    size_t timerCount() const;

private:
    struct Timer {
        Callback callback;
        Ref* target = nullptr;
        std::string key;
        float interval = 0;
        unsigned remaining = kForever;  // runs left
        float delay = 0;                // before the first run
        float phase = 0;                // towards the next due moment
        float since = 0;                // since the last run
        int priority = 0;
        bool isUpdate = false;
        bool paused = false;
        bool alive = true;
    };
    template <class F>
    void forEachLive(F&& f);
    Timer* find(const std::string& key, const Ref* target, bool isUpdate);
    void add(Timer timer);
    void fire(Timer& timer, float dt);
    void compact();

    std::vector<Timer> updates_;
    std::vector<Timer> timers_;
    // Added during a tick; joins the lists when the tick ends, so lists are
    // never reallocated while a callback of theirs runs.
    std::vector<Timer> pending_;
    std::unordered_set<const Ref*> pausedTargets_;
    int ticking_ = 0;
    bool dirty_ = false;
};

}  // namespace eng
