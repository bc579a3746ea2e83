// The platform class's native entry points for the activity that hosts the
// game, turning Java's values into the host's calls (TVRJniHost.h).
#include <algorithm>
#include <string>
#include <vector>

#include "JniStrings.h"
#include "JniThread.h"
#include "TVRJni.h"
#include "TVRJniHost.h"
#include "engine/Log.h"

namespace {

// A text the read leaves untouched comes back empty, and the launch keeps the engine's default
// folder for an empty one.
std::string textOf(JNIEnv* env, jstring text) {
    std::string out;
    eng::jni::readJavaString(env, text, &out);
    return out;
}

// The touches of three parallel arrays; a shorter array cuts the others (logged).
std::vector<eng::TouchInput> touchesOf(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<eng::TouchInput> out;
    // JNI's array calls do not accept null, so this test has to come before the first
    // GetArrayLength. The empty list it returns makes TVRJniHost::touches do nothing.
    if (!ids || !xs || !ys) {
        eng::log("PHONE: touches without their ids or positions are ignored");
        return out;
    }
    jsize n = env->GetArrayLength(ids), nx = env->GetArrayLength(xs), ny = env->GetArrayLength(ys);
    if (nx != n || ny != n)
        eng::log("PHONE: touch arrays of %d ids, %d x and %d y; the shortest counts", n, nx, ny);
    // Cutting to the shortest length keeps every index valid in all three arrays: 3 ids, 2 x and 3
    // y values give 2 touches, and the third id is dropped. Without it a region read past an
    // array's end would throw.
    n = std::min({n, nx, ny});
    if (n <= 0) return out;
    const auto count = static_cast<size_t>(n);
    std::vector<jint> idv(count);
    std::vector<jfloat> xv(count), yv(count);
    // The region calls copy into our own vectors, so no array has to be released on any way out.
    // The vectors are sized to n first because the calls write n elements straight into their
    // memory.
    env->GetIntArrayRegion(ids, 0, n, idv.data());
    env->GetFloatArrayRegion(xs, 0, n, xv.data());
    env->GetFloatArrayRegion(ys, 0, n, yv.data());
    // A failed read gives no touches at all rather than half-filled ones, since out is still empty
    // here. Clearing the exception also keeps it from being thrown in Java when the native method
    // returns.
    if (eng::jni::clearPendingException(env, "reading the touches")) return out;
    for (jsize i = 0; i < n; ++i)
        out.push_back({int(idv[size_t(i)]), eng::Vec2(xv[size_t(i)], yv[size_t(i)])});
    return out;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeSetFolders(JNIEnv* env, jclass,
                                                                               jstring dataDir,
                                                                               jstring assetDir) {
    TVRJniHost::setFolders(textOf(env, dataDir), textOf(env, assetDir));
}

// The renderer is built during this call, so the GL context must already be current.
// nativeOnDrawFrame has to come from the same thread afterwards, as a frame from another one is
// skipped.
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnSurfaceCreated(
    JNIEnv*, jclass, jint designWidth, jint designHeight, jint screenWidth, jint screenHeight) {
    TVRJniHost::surfaceCreated(eng::Size(float(designWidth), float(designHeight)),
                               eng::Size(float(screenWidth), float(screenHeight)));
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnDrawFrame(JNIEnv*, jclass) {
    TVRJniHost::drawFrame();
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnPause(JNIEnv*, jclass) {
    TVRJniHost::pause();
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnResume(JNIEnv*, jclass) {
    TVRJniHost::resume();
}

// A begin or an end carries one finger, wrapped in a one-element list so that it takes the same
// path as the arrays of a move or a cancel.
JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                 jfloat x, jfloat y) {
    TVRJniHost::touches(eng::TouchPhase::Began, {{int(id), eng::Vec2(x, y)}});
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesMove(JNIEnv* env, jclass,
                                                                                jintArray ids, jfloatArray xs,
                                                                                jfloatArray ys) {
    TVRJniHost::touches(eng::TouchPhase::Moved, touchesOf(env, ids, xs, ys));
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                               jfloat x, jfloat y) {
    TVRJniHost::touches(eng::TouchPhase::Ended, {{int(id), eng::Vec2(x, y)}});
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                  jintArray ids,
                                                                                  jfloatArray xs,
                                                                                  jfloatArray ys) {
    TVRJniHost::touches(eng::TouchPhase::Cancelled, touchesOf(env, ids, xs, ys));
}

JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeKeyDown(JNIEnv*, jclass,
                                                                                jint keyCode) {
    // The answer depends on the key code alone and comes back before a queued press is handled, so
    // Java learns at once whether to deal with the key itself.
    return TVRJniHost::key(int(keyCode), true) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeKeyUp(JNIEnv*, jclass, jint keyCode) {
    return TVRJniHost::key(int(keyCode), false) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_com_quorbit_games_tovrana_Tovrana_nativeOnAccelerometer(JNIEnv*, jclass, jfloat x,
                                                                                    jfloat y, jfloat z,
                                                                                    jlong timestamp) {
    TVRJniHost::acceleration(x, y, z, int64_t(timestamp));
}

}  // extern "C"

namespace TVRJni {

// Binds each method on its own and returns how many succeeded, so one that is absent or refused
// does not cost the others their binding. With a class that declares 10 of the 12, and no failure,
// the result is 10.
size_t registerHostEntryPoints(JNIEnv* env, jclass cls) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeSetFolders"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeSetFolders)},
        {const_cast<char*>("nativeOnSurfaceCreated"), const_cast<char*>("(IIII)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeOnSurfaceCreated)},
        {const_cast<char*>("nativeOnDrawFrame"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeOnDrawFrame)},
        {const_cast<char*>("nativeOnPause"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeOnPause)},
        {const_cast<char*>("nativeOnResume"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeOnResume)},
        {const_cast<char*>("nativeTouchesBegin"), const_cast<char*>("(IFF)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesBegin)},
        {const_cast<char*>("nativeTouchesMove"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesMove)},
        {const_cast<char*>("nativeTouchesEnd"), const_cast<char*>("(IFF)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesEnd)},
        {const_cast<char*>("nativeTouchesCancel"), const_cast<char*>("([I[F[F)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeTouchesCancel)},
        {const_cast<char*>("nativeKeyDown"), const_cast<char*>("(I)Z"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeKeyDown)},
        {const_cast<char*>("nativeKeyUp"), const_cast<char*>("(I)Z"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeKeyUp)},
        {const_cast<char*>("nativeOnAccelerometer"), const_cast<char*>("(FFFJ)V"),
         reinterpret_cast<void*>(&Java_com_quorbit_games_tovrana_Tovrana_nativeOnAccelerometer)},
    };
    size_t bound = 0;
    for (const JNINativeMethod& m : methods) {
        // A class that does not declare one (an older Java side) keeps the others.
        jmethodID declared = env->GetStaticMethodID(cls, m.name, m.signature);
        if (!declared) {
            // A failed lookup leaves a NoSuchMethodError pending, which has to be cleared before
            // the next JNI call in the loop.
            env->ExceptionClear();
            continue;
        }
        if (env->RegisterNatives(cls, &m, 1) == JNI_OK && !env->ExceptionCheck()) {
            ++bound;
        } else {
            eng::jni::clearPendingException(env, m.name);
        }
    }
    return bound;
}

}  // namespace TVRJni
