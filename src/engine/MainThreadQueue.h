#pragma once
// Work for the main thread, posted from any thread. The director runs what
// was queued at the start of each frame; work posted while that runs waits
// for the next frame.
#include <deque>
#include <functional>
#include <mutex>

namespace eng {

class MainThreadQueue {
public:
    static MainThreadQueue& instance();

    void post(std::function<void()> work);
    // Runs the work queued before this call, in order. Returns how many ran.
    size_t runPending();
    size_t pending() const;
    // Drops everything queued (tests, shutdown).
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

inline void runOnMainThread(std::function<void()> work) {
    MainThreadQueue::instance().post(std::move(work));
}

}  // namespace eng
