#pragma once
// The native-call bridge over a Java VM: static methods of Java classes,
// looked up by class, name and signature, called with text arguments.
//
// Any thread may call; a thread the VM has not seen is attached for the rest
// of its life. A class, a method or a call that fails (no such class or
// method, the class's initialiser or the method throws, a null text comes
// back) is NotFound to the caller, with the VM's exception cleared and, for a
// throw, one log line. Every local reference a call makes is released before
// it returns.
#include <jni.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/NativeBridge.h"

namespace eng {

class JniNativeBridge : public NativeBridge {
public:
    explicit JniNativeBridge(JavaVM* vm);
    // Drops the cached classes; install another bridge (or none) first.
    ~JniNativeBridge() override;
    JniNativeBridge(const JniNativeBridge&) = delete;
    JniNativeBridge& operator=(const JniNativeBridge&) = delete;

    JavaVM* vm() const { return vm_; }

    // Looks the class up now and keeps it. A thread the VM attached for native
    // code finds only the system class loader's classes, so the app's classes
    // are cached from the thread that loaded this library (JNI_OnLoad) or from
    // a Java caller. False (nothing pending) when the class is not there.
    bool cacheClass(JNIEnv* env, const std::string& className);
    // Keeps `cls` (any reference; a global one is taken) as the class of that
    // name, e.g. one from a class loader of the app's own. Calls already under
    // way on other threads finish on the class they found: a class replaced
    // here is kept until the bridge goes.
    void cacheClass(JNIEnv* env, const std::string& className, jclass cls);
    // The cached class of that name (a global reference the bridge owns), or null.
    jclass cachedClass(const std::string& className) const;

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) const override;
    NativeCallStatus callStaticVoidMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, const NativeArgs& args) override;
    NativeIntResult callStaticIntMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, const NativeArgs& args) override;
    NativeStringResult callStaticStringMethod(const std::string& className, const std::string& method,
                                              const std::string& signature, const NativeArgs& args) override;

private:
    struct Target {
        jclass cls = nullptr;  // global reference owned by classes_
        jmethodID method = nullptr;
    };
    class Call;

    jclass findClass(JNIEnv* env, const std::string& className) const;
    bool findMethod(JNIEnv* env, const std::string& className, const std::string& method,
                    const std::string& signature, Target* out) const;

    JavaVM* vm_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, jclass> classes_;
    mutable std::map<std::string, jmethodID> methods_;  // of the classes in classes_
    std::vector<jclass> replaced_;                      // global references, kept to the end
    mutable std::set<std::string> missingClasses_;      // logged once each
};

}  // namespace eng
