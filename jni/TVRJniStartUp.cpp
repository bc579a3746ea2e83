/*
 * Sets up the Java side when the VM loads the library: onLoad fetches the thread's env, install
 * builds the single bridge, and the entry point's JNI version goes back to the VM. The bridge
 * becomes the engine's instance last, after its class, native methods and log sink are set.
 */
#include <mutex>

#include "PlatformLog.h"
#include "TVRJni.h"
#include "engine/Log.h"
#include "platform/TVRPlatformBridge.h"

namespace TVRJni {

eng::JniNativeBridge* install(JavaVM* vm, JNIEnv* env) {
    static std::mutex mutex;
    static eng::JniNativeBridge* installed = nullptr;  // lives as long as the VM: to the process's end
    // Held through the whole set-up, so a second caller waits and gets the finished bridge.
    std::lock_guard<std::mutex> lock(mutex);
    if (installed) {
        if (installed->vm() != vm)
            eng::log("PLATFORM: JNI: a second VM is ignored; the first one stays in use");
        eng::NativeBridge::setInstance(installed);
        return installed;
    }
    installed = new eng::JniNativeBridge(vm);
    const char* name = TVRPlatformBridge::kPlatformClass;
    if (installed->cacheClass(env, name)) {
        registerCallbacks(env, installed->cachedClass(name));
        registerHostEntryPoints(env, installed->cachedClass(name));
        installPlatformLog(installed);
    } else {
        // Goes before the log line below, so that line already reaches the chosen sink.
        installPlatformLog(nullptr);
        eng::log("PLATFORM: JNI: no platform class %s; platform calls fall back", name);
    }
    eng::NativeBridge::setInstance(installed);
    return installed;
}

}  // namespace TVRJni

namespace {

jint onLoad(JavaVM* vm, jint version) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    TVRJni::install(vm, env);
    return version;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return onLoad(vm, JNI_VERSION_1_6);
}

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad_tovrana(JavaVM* vm, void*) {
    // JNI requires a statically linked library's load function to return 1.8 or later.
    return onLoad(vm, JNI_VERSION_1_8);
}
