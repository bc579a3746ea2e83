#pragma once
// The phone side's way in: the app's Java side loads this library, the VM
// calls JNI_OnLoad, and from then on the game's platform calls go over JNI,
// the platform class's two purchase callbacks arrive here, and its host
// entry points (the surface, frames, lifecycle and input; TVRJniHost.h) run
// the game.
#include <jni.h>

#include <cstddef>

#include "JniNativeBridge.h"

namespace TVRJni {

// Makes a bridge over `vm` the process's native bridge, caches the platform
// class as env's thread sees it (JNI_OnLoad's thread sees the app's class
// loader) and binds the class's two native methods to this library. A missing
// class is logged and its calls fall back. One bridge per process: a later
// call installs and returns the same one again. It lives until the process ends.
eng::JniNativeBridge* install(JavaVM* vm, JNIEnv* env);

// Binds `cls`'s native nativePaySuccess(int, String, String) and
// nativeWapGoodsItemNumber(int) to this library's entry points. False (logged,
// nothing pending) when the class does not declare them.
bool registerCallbacks(JNIEnv* env, jclass cls);

// Binds those of the host's entry points (TVRJniEntryPoints.cpp) that `cls`
// declares; returns how many. A phone's VM also finds them by their exported
// names; binding them matters where this library is linked into the program.
size_t registerHostEntryPoints(JNIEnv* env, jclass cls);

}  // namespace TVRJni

extern "C" {
// The platform class's native methods. Any thread: they copy their arguments
// (a null text reads as "") and queue the work for the main thread.
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativePaySuccess(JNIEnv* env, jclass clazz,
                                                                               jint coins, jstring orderId,
                                                                               jstring goodsId);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeWapGoodsItemNumber(JNIEnv* env,
                                                                                       jclass clazz,
                                                                                       jint number);
// The hosting activity's entry points (TVRJniEntryPoints.cpp, README "The
// phone library"); what each does is TVRJniHost's.
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeSetFolders(JNIEnv* env, jclass clazz,
                                                                               jstring dataDir,
                                                                               jstring assetDir);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnSurfaceCreated(
    JNIEnv* env, jclass clazz, jint designWidth, jint designHeight, jint screenWidth, jint screenHeight);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnDrawFrame(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnPause(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnResume(JNIEnv* env, jclass clazz);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesBegin(JNIEnv* env, jclass clazz,
                                                                                 jint id, jfloat x, jfloat y);
// A shorter array cuts the others (logged); a null one drops the call (logged).
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesMove(JNIEnv* env, jclass clazz,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesEnd(JNIEnv* env, jclass clazz,
                                                                               jint id, jfloat x, jfloat y);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesCancel(JNIEnv* env, jclass clazz,
                                                                                  jintArray ids,
                                                                                  jfloatArray xs,
                                                                                  jfloatArray ys);
JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeKeyDown(JNIEnv* env, jclass clazz,
                                                                                jint keyCode);
JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeKeyUp(JNIEnv* env, jclass clazz,
                                                                              jint keyCode);
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnAccelerometer(JNIEnv* env, jclass clazz,
                                                                                    jfloat x, jfloat y,
                                                                                    jfloat z,
                                                                                    jlong timestamp);
// System.loadLibrary("tovrana") of a shared library, and of this library
// linked into the program that starts the VM (the VM then looks for the
// library's own name, and the native methods among the program's exports).
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT jint JNICALL JNI_OnLoad_tovrana(JavaVM* vm, void* reserved);
}
