/*
 * Passes closures between threads through one mutex-guarded queue.
 */
#include "engine/MainThreadQueue.h"

namespace eng {

MainThreadQueue& MainThreadQueue::instance() {
    static MainThreadQueue q;
    return q;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(work));
}

size_t MainThreadQueue::runPending() {
    // Swapping the queue out keeps the lock short and lets work run unlocked, so a closure may
    // call post() without deadlock; its new work lands in queue_, not in this batch.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& work : batch) work();
    return batch.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace eng
