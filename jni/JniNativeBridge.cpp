/*
 * Calls static Java methods by class name, method name and signature, passing each argument as a
 * Java string. A callStatic method builds a Call, which checks the signature, gets the thread's
 * env, opens a local frame, resolves the method through findMethod and converts the texts. Only a
 * ready Call may be invoked, and threw() must be asked before the result is used. Classes and
 * method ids are cached in maps that threads share under mutex_; lookups in the VM run outside
 * that lock.
 */
#include "JniNativeBridge.h"

#include <cassert>
#include <vector>

#include "JniStrings.h"
#include "JniThread.h"
#include "engine/Log.h"

namespace eng {
namespace {

// The class name comes first, so one class's methods lie side by side in the ordered map and
// cacheClass can erase them as a range. The newlines keep the parts apart: class "a/B", method
// "run" and "()V" give "a/B\nrun\n()V".
std::string methodKey(const std::string& className, const std::string& method, const std::string& signature) {
    return className + '\n' + method + '\n' + signature;
}

std::string describe(const std::string& className, const std::string& method, const std::string& signature) {
    return className + "." + method + signature;
}

}  // namespace

// One call's set-up: the thread's env, a local frame that takes every
// reference the call makes, the method, and the arguments as Java strings.
// Popping the frame on the way out releases them all.
class JniNativeBridge::Call {
public:
    // An early return leaves ready_ false, and the destructor still runs, so whatever was set up
    // by then is undone.
    Call(const JniNativeBridge& bridge, const std::string& className, const std::string& method,
         const std::string& signature, const NativeArgs& args, char kind)
        : what_(describe(className, method, signature)) {
        size_t params = 0;
        char returns = 0;
        // Checked before the VM is touched: the VM reads one jvalue per parameter of the signature
        // and is given no count, so a shorter array would be read past its end.
        // "(Ljava/lang/String;)V" with two texts has params 1 against size 2 and is turned down.
        if (!parseNativeSignature(signature, &params, &returns) || returns != kind || params != args.size()) {
            eng::log("PLATFORM: JNI: call of %s with %zu texts does not match its signature; not made",
                     what_.c_str(), args.size());
            assert(false &&
                   "native call: use the call of the signature's return type, one text per parameter");
            return;
        }
        env_ = jni::currentEnv(bridge.vm_);
        if (!env_) return;
        // One slot for each argument string and four more for the other local references of the
        // call, such as a looked-up class or a returned string. Six texts ask for ten.
        if (env_->PushLocalFrame(static_cast<jint>(args.size()) + 4) != 0) {
            jni::clearPendingException(env_, "making room for a call's references");
            return;
        }
        // Set only once the push has worked, since each pop must match a push.
        framed_ = true;
        // findMethod leaves no exception pending when it fails, so there is nothing to clear here.
        if (!bridge.findMethod(env_, className, method, signature, &target_)) return;
        values_.resize(args.size());
        for (size_t i = 0; i < args.size(); ++i) {
            values_[i].l = jni::newJavaString(env_, args[i]);
            if (!values_[i].l) {
                // NewString leaves its exception pending on failure, and it must not reach the
                // caller. Strings already made go with the frame.
                jni::clearPendingException(env_, ("passing a text to " + what_).c_str());
                return;
            }
        }
        ready_ = true;
    }
    ~Call() {
        // Null because no reference is carried to the outer frame: a string result has been copied
        // into a std::string by then.
        if (framed_) env_->PopLocalFrame(nullptr);
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    bool ready() const { return ready_; }
    JNIEnv* env() const { return env_; }
    jclass cls() const { return target_.cls; }
    jmethodID method() const { return target_.method; }
    const jvalue* values() const { return values_.data(); }
    // True when the call threw; the exception is then cleared and logged.
    bool threw() const { return jni::clearPendingException(env_, what_.c_str()); }
    const std::string& what() const { return what_; }

private:
    std::string what_;
    JNIEnv* env_ = nullptr;
    bool framed_ = false;
    bool ready_ = false;
    Target target_;
    std::vector<jvalue> values_;
};

JniNativeBridge::JniNativeBridge(JavaVM* vm) : vm_(vm) {
    assert(vm && "JniNativeBridge needs the process's JavaVM (JNI_OnLoad's or JNI_CreateJavaVM's)");
}

JniNativeBridge::~JniNativeBridge() {
    // Global references can be deleted only through an env; without one, just the maps are
    // emptied.
    JNIEnv* env = jni::currentEnv(vm_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (env) {
        for (auto& entry : classes_) env->DeleteGlobalRef(entry.second);
        for (jclass cls : replaced_) env->DeleteGlobalRef(cls);
    }
    classes_.clear();
    replaced_.clear();
    methods_.clear();
}

bool JniNativeBridge::cacheClass(JNIEnv* env, const std::string& className) {
    jclass local = env->FindClass(className.c_str());
    if (!local) {
        jni::clearPendingException(env, ("looking up class " + className).c_str());
        return false;
    }
    cacheClass(env, className, local);
    // Deleted by hand because this may run outside a Call, with no frame of ours to release it.
    // The cache holds its own global reference.
    env->DeleteLocalRef(local);
    return true;
}

void JniNativeBridge::cacheClass(JNIEnv* env, const std::string& className, jclass cls) {
    assert(cls && "cacheClass needs a class reference");
    auto global = static_cast<jclass>(env->NewGlobalRef(cls));
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(className);
    if (it != classes_.end()) {
        // Method ids belong to the class they were looked up on.
        std::string prefix = className + '\n';
        // Starts at the first key with this prefix and stops at the first without it. The newline
        // ending the prefix keeps "a/B" from also matching the methods of "a/BC".
        for (auto m = methods_.lower_bound(prefix);
             m != methods_.end() && m->first.compare(0, prefix.size(), prefix) == 0;) {
            m = methods_.erase(m);
        }
        // Not deleted yet: another thread may have taken this reference from findMethod and be
        // about to call on it.
        replaced_.push_back(it->second);
        it->second = global;
    } else {
        classes_.emplace(className, global);
    }
    missingClasses_.erase(className);
}

jclass JniNativeBridge::cachedClass(const std::string& className) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = classes_.find(className);
    return it == classes_.end() ? nullptr : it->second;
}

jclass JniNativeBridge::findClass(JNIEnv* env, const std::string& className) const {
    if (jclass cached = cachedClass(className)) return cached;
    jclass local = env->FindClass(className.c_str());
    if (!local) {
        bool first;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The insert succeeds only for a name not yet in the set, so the first failure is
            // logged and later ones are cleared silently. The exception has to be cleared in both
            // cases before further JNI calls.
            first = missingClasses_.insert(className).second;
        }
        if (first) {
            jni::clearPendingException(env, ("looking up class " + className).c_str());
        } else {
            env->ExceptionClear();
        }
        return nullptr;
    }
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard<std::mutex> lock(mutex_);
    // The lookup ran unlocked, so two threads can arrive with the same name. The entry already in
    // the map wins, and both return that one.
    auto inserted = classes_.emplace(className, global);
    if (!inserted.second) env->DeleteGlobalRef(global);  // another thread cached it meanwhile
    return inserted.first->second;
}

// Tries both caches under one lock, then asks the VM unlocked and stores what it finds. On failure
// `out` is left alone and no exception is pending.
bool JniNativeBridge::findMethod(JNIEnv* env, const std::string& className, const std::string& method,
                                 const std::string& signature, Target* out) const {
    // The class and its method id are taken together: another thread may
    // cache another class of that name at any moment.
    std::string key = methodKey(className, method, signature);
    jclass cls = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto c = classes_.find(className);
        if (c != classes_.end()) {
            cls = c->second;
            auto m = methods_.find(key);
            if (m != methods_.end()) {
                out->cls = cls;
                out->method = m->second;
                return true;
            }
        }
    }
    if (!cls) cls = findClass(env, className);
    if (!cls) return false;
    // NoSuchMethodError (also for an instance method of that name), or the
    // class's initialiser failing on first use: the method is not there.
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id || env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto c = classes_.find(className);
    // Stored only if the map still holds the class the id came from; otherwise later calls would
    // pair the old class's id with the new class. This call goes on with its own matching pair,
    // which stays valid because replaced classes are kept.
    if (c != classes_.end() && c->second == cls) methods_[key] = id;
    out->cls = cls;
    out->method = id;
    return true;
}

// A successful check also fills the caches, so a following call of the same method skips the VM
// lookup.
bool JniNativeBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                      const std::string& signature) const {
    JNIEnv* env = jni::currentEnv(vm_);
    if (!env) return false;
    Target target;
    return findMethod(env, className, method, signature, &target);
}

NativeCallStatus JniNativeBridge::callStaticVoidMethod(const std::string& className,
                                                       const std::string& method,
                                                       const std::string& signature, const NativeArgs& args) {
    Call call(*this, className, method, signature, args, 'V');
    if (!call.ready()) return NativeCallStatus::NotFound;
    call.env()->CallStaticVoidMethodA(call.cls(), call.method(), call.values());
    // Asked while `call` is alive, so the references made for the log line are still inside its
    // frame.
    return call.threw() ? NativeCallStatus::NotFound : NativeCallStatus::Ok;
}

NativeIntResult JniNativeBridge::callStaticIntMethod(const std::string& className, const std::string& method,
                                                     const std::string& signature, const NativeArgs& args) {
    Call call(*this, className, method, signature, args, 'I');
    if (!call.ready()) return {};
    jint value = call.env()->CallStaticIntMethodA(call.cls(), call.method(), call.values());
    // After a throw the returned value means nothing, so it is dropped. A plain 0 from Java is
    // still Ok: the status, not the value, tells the two apart.
    if (call.threw()) return {};
    NativeIntResult r;
    r.status = NativeCallStatus::Ok;
    r.value = static_cast<int>(value);
    return r;
}

NativeStringResult JniNativeBridge::callStaticStringMethod(const std::string& className,
                                                           const std::string& method,
                                                           const std::string& signature,
                                                           const NativeArgs& args) {
    Call call(*this, className, method, signature, args, 'S');
    if (!call.ready()) return {};
    auto text =
        static_cast<jstring>(call.env()->CallStaticObjectMethodA(call.cls(), call.method(), call.values()));
    // Must come before the text is read, as string functions may not be called with an exception
    // pending.
    if (call.threw()) return {};
    NativeStringResult r;
    // Copies the text while the frame still holds the reference. An empty Java string is Ok with
    // an empty value; only null counts as no answer.
    if (!jni::readJavaString(call.env(), text, &r.value)) {
        eng::log("PLATFORM: JNI: %s gave null; the caller's fallback is used", call.what().c_str());
        return {};
    }
    r.status = NativeCallStatus::Ok;
    return r;
}

}  // namespace eng
