// Starts the VM before the tests run and fails the program when the VM's JNI
// checking complained about anything the native side did.
#include "JniTestVm.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

// The VM takes SIGSEGV on purpose (implicit null checks, safepoint polls) and
// must be let to replace the sanitizer's handler with its own. Its own
// allocations, kept where LeakSanitizer cannot see them and never freed (the
// VM is not shut down), are left out by library, so leaks of our code still
// fail the run.
extern "C" const char* __asan_default_options() {
    return "allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n";
}
#endif
#if defined(__SANITIZE_THREAD__)
// The VM is not built for the thread sanitizer and keeps its own memory in
// order with fences and lock-free code the sanitizer cannot see; only the
// calls it makes itself (its sockets, memsets, locks) are left unwatched. Our
// code stays watched, also when a Java thread runs it.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libjvm.so\n";
}
#endif

namespace jni_test {
namespace {

JavaVM* g_vm = nullptr;
JNIEnv* g_env = nullptr;

std::mutex& outputMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::string>& complaints() {
    static std::vector<std::string> c;
    return c;
}

// Everything the VM prints comes through here.
jint JNICALL vmOutput(FILE* stream, const char* format, va_list args) {
    char line[2048];
    va_list copy;
    va_copy(copy, args);
    vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    std::lock_guard<std::mutex> lock(outputMutex());
    if (std::strstr(line, "WARNING") || std::strstr(line, "FATAL")) complaints().push_back(line);
    return std::fputs(line, stream ? stream : stderr);
}

class VmChecks : public ::testing::Environment {
public:
    void TearDown() override {
        std::lock_guard<std::mutex> lock(outputMutex());
        for (const std::string& c : complaints()) ADD_FAILURE() << "the VM's JNI check reported: " << c;
#if defined(__SANITIZE_ADDRESS__)
        // Leaks are looked for here, while the VM's and the GL driver's
        // threads idle, instead of at exit, where the checker's stopping of
        // every thread raced their teardown and crashed now and then.
        __lsan_do_leak_check();
#endif
    }
};

bool startVm() {
    std::string classPath = "-Djava.class.path=" + classesDir("full");
    std::vector<JavaVMOption> options;
    auto add = [&](const char* text, void* extra = nullptr) {
        JavaVMOption o;
        o.optionString = const_cast<char*>(text);
        o.extraInfo = extra;
        options.push_back(o);
    };
    add(classPath.c_str());
    add("-Xcheck:jni");
    add("-Xmx64m");
    add("-XX:+UseSerialGC");
    add("-Xrs");
    add("vfprintf", reinterpret_cast<void*>(&vmOutput));
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    jint rc = JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&g_env), &args);
    if (rc != JNI_OK) {
        std::fprintf(stderr, "could not start the Java VM (error %d)\n", static_cast<int>(rc));
        return false;
    }
    return true;
}

}  // namespace

JavaVM* vm() {
    return g_vm;
}

JNIEnv* mainEnv() {
    return g_env;
}

size_t checkComplaints() {
    std::lock_guard<std::mutex> lock(outputMutex());
    return complaints().size();
}

std::string classesDir(const std::string& variant) {
    return std::string(TOVRANA_JNI_TEST_CLASSES) + "/" + variant;
}

jclass loadPlatformVariant(const std::string& variant) {
    JNIEnv* env = mainEnv();
    jclass loader = env->FindClass("com/quorbit/games/tovrana/VariantLoader");
    if (!loader) return nullptr;
    jmethodID load =
        env->GetStaticMethodID(loader, "load", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/Class;");
    jstring folder = env->NewStringUTF(classesDir(variant).c_str());
    jstring name = env->NewStringUTF("com.quorbit.games.tovrana.Tovrana");
    jobject cls = load ? env->CallStaticObjectMethod(loader, load, folder, name) : nullptr;
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    jclass global = cls ? static_cast<jclass>(env->NewGlobalRef(cls)) : nullptr;
    env->DeleteLocalRef(cls);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(folder);
    env->DeleteLocalRef(loader);
    return global;
}

bool callFullClassBoolean(const char* method) {
    JNIEnv* env = mainEnv();
    jclass cls = env->FindClass("com/quorbit/games/tovrana/Tovrana");
    jmethodID id = cls ? env->GetStaticMethodID(cls, method, "()Z") : nullptr;
    bool result = id && env->CallStaticBooleanMethod(cls, id);
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        result = false;
    }
    env->DeleteLocalRef(cls);
    return result;
}

}  // namespace jni_test

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (at build time, outside the test environment) needs no VM.
    if (!GTEST_FLAG_GET(list_tests)) {
        if (!jni_test::startVm()) return 1;
        ::testing::AddGlobalTestEnvironment(new jni_test::VmChecks);
    }
    return RUN_ALL_TESTS();
}
