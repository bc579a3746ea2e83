#pragma once
// The two callbacks the app's platform side calls, under the names its
// native-method binding expects. Here they take plain C types (env and clazz
// are the binding's own handles and are not used); a build with the JNI
// library gets them from there instead, with JNI types, converting the
// jstrings and calling paySuccess / goodsItemNumber below.
//
// They may arrive on any thread. They only copy their arguments and queue the
// work to the main thread (eng::runOnMainThread), where the receiver the
// application object installed handles it, so the player record is only ever
// touched by the main thread.
#include <functional>
#include <string>

#ifndef TOVRANA_JNI_CALLBACKS
// Without the JNI library (which exports these names with JNI types itself).
extern "C" {
// coins may be negative (counted as 0); orderId and goodsId may be null (read as "").
void Java_com_quorbit_games_tovrana_Tovrana_nativePaySuccess(void* env, void* clazz, int coins,
                                                             const char* orderId, const char* goodsId);
void Java_com_quorbit_games_tovrana_Tovrana_nativeWapGoodsItemNumber(void* env, void* clazz, int number);
}
#endif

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
