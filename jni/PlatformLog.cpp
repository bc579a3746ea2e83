/*
 * Picks the engine's log sink a single time: one that calls the platform class through the bridge
 * and hands a line to the system log whenever that call does not return Ok, or, on Android without
 * such a method, the system log alone.
 */
#include "PlatformLog.h"

#include <cstdio>

#include "engine/Log.h"
#include "platform/TVRPlatformBridge.h"

#ifdef __ANDROID__
#include <android/log.h>
#endif

namespace TVRJni {

namespace {

// The fallback of a line the platform class did not take.
void systemLog(const std::string& line) {
#ifdef __ANDROID__
    __android_log_write(ANDROID_LOG_INFO, "tovrana", line.c_str());
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

}  // namespace

void installPlatformLog(eng::NativeBridge* bridge) {
    const char* cls = TVRPlatformBridge::kPlatformClass;
    if (!bridge || !bridge->hasStaticMethod(cls, kLogMethod, kLogSignature)) {
#ifdef __ANDROID__
        eng::setLogSink(systemLog);
#endif
        return;
    }
    eng::NativeBridge* target = bridge;
    // The sink keeps a bare pointer, so the bridge must outlive every later log line.
    eng::setLogSink([target, cls](const std::string& line) {
        if (target->callStaticVoidMethod(cls, kLogMethod, kLogSignature, {line}) != eng::NativeCallStatus::Ok)
            systemLog(line);
    });
}

}  // namespace TVRJni
