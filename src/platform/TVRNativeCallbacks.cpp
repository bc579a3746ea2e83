/*
 * Hands platform events from whichever thread they arrive on to one receiver on the main thread.
 * Each event is queued with its own copies of the arguments, and the receiver is looked up when
 * the event runs, so one installed in between still gets it.
 */
#include "platform/TVRNativeCallbacks.h"

#include <mutex>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace TVRNativeCallbacks {
namespace {

std::mutex& receiverMutex() {
    static std::mutex m;
    return m;
}
Receiver& installed() {
    static Receiver r;
    return r;
}
// Returns a copy so that the mutex is free before a handler runs; a handler can then call
// setReceiver without deadlocking.
Receiver current() {
    std::lock_guard<std::mutex> lock(receiverMutex());
    return installed();
}

}  // namespace

void setReceiver(Receiver receiver) {
    std::lock_guard<std::mutex> lock(receiverMutex());
    installed() = std::move(receiver);
}

void paySuccess(int coins, const std::string& orderId, const std::string& goodsId) {
    eng::runOnMainThread([coins, orderId, goodsId] {
        auto receiver = current();
        if (!receiver.paySuccess) {
            eng::log("PLATFORM: purchase %s of %d coins arrived with no application object; dropped",
                     orderId.c_str(), coins);
            return;
        }
        receiver.paySuccess(coins, orderId, goodsId);
    });
}

void goodsItemNumber(int number) {
    eng::runOnMainThread([number] {
        auto receiver = current();
        if (!receiver.goodsItemNumber) {
            eng::log("PLATFORM: goods item number %d arrived with no application object; dropped", number);
            return;
        }
        receiver.goodsItemNumber(number);
    });
}

}  // namespace TVRNativeCallbacks
