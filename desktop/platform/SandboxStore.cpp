/*
 * Gives each purchase its own thread, which waits on a condition variable until the delay ends or
 * the store closes, then reports success. One mutex guards the counter, the thread list and the
 * closing flag.
 */
#include "desktop/platform/SandboxStore.h"

#include <chrono>

#include "engine/Log.h"
#include "platform/TVRNativeCallbacks.h"

namespace desktop {

SandboxStore::~SandboxStore() {
    {
        // Released before the joins: a waiting thread must retake the mutex to see closing_ and
        // leave.
        std::lock_guard<std::mutex> lock(mutex_);
        closing_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

int SandboxStore::purchases() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return started_;
}

void SandboxStore::buy() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closing_) return;
    std::string order = "SANDBOX-" + std::to_string(++started_);
    eng::log("DESKTOP: sandbox store: purchase %s of %d coins (%s)", order.c_str(), pack_.coins,
             pack_.goodsId.c_str());
    Pack pack = pack_;
    threads_.emplace_back([this, pack, order] {
        std::unique_lock<std::mutex> lock(mutex_);
        auto delay = std::chrono::duration<double>(pack.delaySeconds);
        // True means the store is closing, and the purchase ends without a callback.
        if (wake_.wait_for(lock, delay, [this] { return closing_; })) return;
        // Unlocked first, so code run by the callback can call buy() or purchases() without
        // deadlock.
        lock.unlock();
        TVRNativeCallbacks::paySuccess(pack.coins, order, pack.goodsId);
    });
}

}  // namespace desktop
