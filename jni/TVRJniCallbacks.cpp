// The platform class's native methods, turning Java texts into ours.
#include <string>

#include "JniStrings.h"
#include "JniThread.h"
#include "TVRJni.h"
#include "engine/Log.h"
#include "platform/TVRNativeCallbacks.h"

namespace {

// Starts from an empty string and ignores what the read returns, so an id whose read writes
// nothing reaches the game as an empty text.
std::string textOf(JNIEnv* env, jstring text) {
    std::string out;
    eng::jni::readJavaString(env, text, &out);
    return out;
}

}  // namespace

// The exported name spells out the Java package, class and method, so renaming one of them on the
// Java side breaks this binding. Both ids become C++ strings before the call, because a jstring is
// a local reference that ends when this method returns.
extern "C" JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativePaySuccess(JNIEnv* env, jclass,
                                                                                          jint coins,
                                                                                          jstring orderId,
                                                                                          jstring goodsId) {
    TVRNativeCallbacks::paySuccess(static_cast<int>(coins), textOf(env, orderId), textOf(env, goodsId));
}

extern "C" JNIEXPORT void JNICALL
Java_com_quorbit_games_tovrana_Tovrana_nativeWapGoodsItemNumber(JNIEnv*, jclass, jint number) {
    TVRNativeCallbacks::goodsItemNumber(static_cast<int>(number));
}

namespace TVRJni {

bool registerCallbacks(JNIEnv* env, jclass cls) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativePaySuccess"), const_cast<char*>("(ILjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativePaySuccess)},
        {const_cast<char*>("nativeWapGoodsItemNumber"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeWapGoodsItemNumber)},
    };
    jint rc = env->RegisterNatives(cls, methods, sizeof(methods) / sizeof(methods[0]));
    // The exception check comes first so that it runs even when rc already reports a failure: few
    // JNI calls are allowed while an exception is pending, and install goes on to bind the host
    // entry points with the same env.
    if (eng::jni::clearPendingException(env, "binding the purchase callbacks") || rc != JNI_OK) {
        eng::log("PLATFORM: JNI: the platform class's purchase callbacks are not bound");
        return false;
    }
    return true;
}

}  // namespace TVRJni
