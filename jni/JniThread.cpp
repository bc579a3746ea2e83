#include "JniThread.h"

#include <string>

#include "JniStrings.h"
#include "engine/Log.h"

namespace eng {
namespace jni {
namespace {

// Lives in every thread this file attached; its destruction at thread exit
// hands the thread back, so the VM does not keep a dead thread's frames and
// locals, nor wait for it at shutdown.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread attached;

}  // namespace

JNIEnv* currentEnv(JavaVM* vm) {
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint got = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (got == JNI_OK) return env;
    if (got != JNI_EDETACHED) {
        eng::log("PLATFORM: JNI: the VM does not offer JNI 1.6 (error %d)", static_cast<int>(got));
        return nullptr;
    }
    JavaVMAttachArgs args;
    args.version = JNI_VERSION_1_6;
    args.name = const_cast<char*>("tovrana-native");
    args.group = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &args) != JNI_OK || !env) {
        eng::log("PLATFORM: JNI: could not attach this thread to the VM");
        return nullptr;
    }
    attached.vm = vm;
    return env;
}

bool clearPendingException(JNIEnv* env, const char* what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = "an exception";
    // Throwable.toString() names the class and the message; if even that
    // throws, the class-less description above is all the log gets.
    jclass throwableClass = env->FindClass("java/lang/Throwable");
    if (throwableClass) {
        jmethodID toString = env->GetMethodID(throwableClass, "toString", "()Ljava/lang/String;");
        if (toString && thrown) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (!env->ExceptionCheck()) readJavaString(env, text, &description);
            if (text) env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(throwableClass);
    }
    env->ExceptionClear();
    if (thrown) env->DeleteLocalRef(thrown);
    eng::log("PLATFORM: JNI: %s: %s (cleared)", what, description.c_str());
    return true;
}

}  // namespace jni
}  // namespace eng
