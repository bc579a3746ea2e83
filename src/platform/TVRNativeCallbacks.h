#pragma once
// What the app's platform side's two callbacks do. The JNI library (jni/)
// exports them under the names its native-method binding expects, converts
// the jstrings and calls paySuccess / goodsItemNumber below; the desktop
// program's store and the tests call these directly.
//
// They may arrive on any thread. They only copy their arguments and queue the
// work to the main thread (eng::runOnMainThread), where the receiver the
// application object installed handles it, so the player record is only ever
// touched by the main thread.
#include <functional>
#include <string>

namespace TVRNativeCallbacks {

// What the exported callbacks do, for every caller inside the process (the
// JNI entry points, the desktop store, tests). Any thread.
void paySuccess(int coins, const std::string& orderId, const std::string& goodsId);
void goodsItemNumber(int number);

struct Receiver {
    // Main thread, in arrival order.
    std::function<void(int coins, const std::string& orderId, const std::string& goodsId)> paySuccess;
    std::function<void(int number)> goodsItemNumber;
};

// Installed by the application object; an empty receiver uninstalls. Work that
// reaches the main thread with no receiver is logged and dropped.
void setReceiver(Receiver receiver);

}  // namespace TVRNativeCallbacks
