#pragma once
// The desktop's coin shop: every purchase succeeds and credits the configured
// pack through nativePaySuccess, called from the store's own thread after a
// short delay, the way a real store answers. Destroying the store cancels
// purchases still waiting.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace desktop {

class SandboxStore {
public:
    struct Pack {
        int coins = 1000;
        std::string goodsId = "sandbox_coins_1000";
        double delaySeconds = 0.5;
    };

    explicit SandboxStore(const Pack& pack) : pack_(pack) {}
    ~SandboxStore();
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    // Starts one purchase; its order id is "SANDBOX-" + a running number.
    void buy();
    // Purchases started so far.
    int purchases() const;

private:
    Pack pack_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool closing_ = false;
    int started_ = 0;
    std::vector<std::thread> threads_;
};

}  // namespace desktop
