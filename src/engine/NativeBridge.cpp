/*
 * Routes static calls, named by class, method and signature, to whichever bridge is installed, and
 * implements a bridge that answers them from a table of registered functions. Registering parses
 * the signature once and stores the return kind and parameter count beside the function. A call
 * looks up the same three strings, compares kind and argument count, copies the entry under the
 * mutex and runs the copy after the lock is gone. The installed pointer and the install counter
 * are process-wide atomics, separate from that mutex.
 */
#include "engine/NativeBridge.h"

#include <atomic>
#include <cassert>

namespace eng {
namespace {

std::atomic<NativeBridge*>& installed() {
    static std::atomic<NativeBridge*> bridge{nullptr};
    return bridge;
}

const char kStringType[] = "Ljava/lang/String;";
const size_t kStringTypeLength = sizeof(kStringType) - 1;

// The newline keeps the parts apart: without it, class "ab" with method "c" and class "a" with
// method "bc" would share one key. The 2 in the reserved size is for the two separators.
std::string keyOf(const std::string& className, const std::string& method, const std::string& signature) {
    std::string key;
    key.reserve(className.size() + method.size() + signature.size() + 2);
    key += className;
    key += '\n';
    key += method;
    key += '\n';
    key += signature;
    return key;
}

}  // namespace

NativeBridge* NativeBridge::instance() {
    return installed().load(std::memory_order_acquire);
}

namespace {
std::atomic<unsigned>& installs() {
    static std::atomic<unsigned> n{0};
    return n;
}
}  // namespace

// The pointer is stored before the counter goes up, so a thread that sees the new count also sees
// this bridge or a later one. Installing null, or the same bridge again, counts too.
void NativeBridge::setInstance(NativeBridge* bridge) {
    installed().store(bridge, std::memory_order_release);
    installs().fetch_add(1, std::memory_order_acq_rel);
}

unsigned NativeBridge::installCount() {
    return installs().load(std::memory_order_acquire);
}

NativeCallStatus callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const NativeArgs& args) {
    // The pointer is loaded once and that same value is tested and used, so a setInstance on
    // another thread cannot turn it null between the two steps.
    NativeBridge* bridge = NativeBridge::instance();
    if (!bridge) return NativeCallStatus::NotFound;
    return bridge->callStaticVoidMethod(className, method, signature, args);
}

NativeIntResult callStaticInt(const std::string& className, const std::string& method,
                              const std::string& signature, const NativeArgs& args) {
    NativeBridge* bridge = NativeBridge::instance();
    if (!bridge) return {};
    return bridge->callStaticIntMethod(className, method, signature, args);
}

NativeStringResult callStaticString(const std::string& className, const std::string& method,
                                    const std::string& signature, const NativeArgs& args) {
    NativeBridge* bridge = NativeBridge::instance();
    if (!bridge) return {};
    return bridge->callStaticStringMethod(className, method, signature, args);
}

// Walks the parameters in steps of 18 characters. For "(Ljava/lang/String;)I" pos goes from 1 to
// 19 and finds ')' there; the rest, "I", gives kind 'I' with one parameter. The outputs are
// written only on success, and either pointer may be null.
bool parseNativeSignature(const std::string& signature, size_t* paramCount, char* returnKind) {
    if (signature.empty() || signature[0] != '(') return false;
    size_t pos = 1;
    size_t params = 0;
    while (pos < signature.size() && signature[pos] != ')') {
        if (signature.compare(pos, kStringTypeLength, kStringType) != 0) return false;
        pos += kStringTypeLength;
        ++params;
    }
    if (pos >= signature.size()) return false;
    // For "()" pos + 1 equals the length; substr allows that and gives an empty text, which
    // matches none of the return types below.
    std::string ret = signature.substr(pos + 1);
    char kind;
    if (ret == "V") {
        kind = 'V';
    } else if (ret == "I") {
        kind = 'I';
    } else if (ret == kStringType) {
        kind = 'S';
    } else {
        return false;
    }
    if (paramCount) *paramCount = params;
    if (returnKind) *returnKind = kind;
    return true;
}

void RegistryNativeBridge::add(const std::string& className, const std::string& method,
                               const std::string& signature, Entry entry, char expectedKind) {
    char kind = 0;
    size_t params = 0;
    bool ok = parseNativeSignature(signature, &params, &kind);
    assert(
        ok && kind == expectedKind &&
        "registered signature must be (Ljava/lang/String;...)V|I|Ljava/lang/String; matching the function");
    (void)ok;
    // kind is still 0 if parsing failed, because the parser leaves its outputs alone then. With
    // NDEBUG the assert is gone, so this line is reached and expectedKind fills in.
    entry.kind = kind ? kind : expectedKind;
    entry.params = params;
    std::lock_guard<std::mutex> lock(mutex_);
    entries_[keyOf(className, method, signature)] = std::move(entry);
}

void RegistryNativeBridge::registerVoid(const std::string& className, const std::string& method,
                                        const std::string& signature, VoidFn fn) {
    Entry e;
    e.voidFn = std::move(fn);
    add(className, method, signature, std::move(e), 'V');
}

void RegistryNativeBridge::registerInt(const std::string& className, const std::string& method,
                                       const std::string& signature, IntFn fn) {
    Entry e;
    e.intFn = std::move(fn);
    add(className, method, signature, std::move(e), 'I');
}

void RegistryNativeBridge::registerString(const std::string& className, const std::string& method,
                                          const std::string& signature, StringFn fn) {
    Entry e;
    e.stringFn = std::move(fn);
    add(className, method, signature, std::move(e), 'S');
}

void RegistryNativeBridge::unregisterAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

bool RegistryNativeBridge::find(const std::string& className, const std::string& method,
                                const std::string& signature, char kind, size_t argCount, Entry* out) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(keyOf(className, method, signature));
    if (it == entries_.end()) return false;
    // A lookup by the exact signature can only hit an entry of that shape, so
    // these are the caller's mistakes, not the platform's.
    assert(it->second.kind == kind && "native call kind does not match the method's return type");
    assert(it->second.params == argCount && "native call gives a different number of arguments");
    // Repeats the checks for builds without asserts: a mismatch becomes NotFound, and the function
    // is not run with a wrong number of arguments.
    if (it->second.kind != kind || it->second.params != argCount) return false;
    *out = it->second;
    return true;
}

bool RegistryNativeBridge::hasStaticMethod(const std::string& className, const std::string& method,
                                           const std::string& signature) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.count(keyOf(className, method, signature)) != 0;
}

NativeCallStatus RegistryNativeBridge::callStaticVoidMethod(const std::string& className,
                                                            const std::string& method,
                                                            const std::string& signature,
                                                            const NativeArgs& args) {
    // The copy owns its function, so the function may itself call this bridge, register or clear
    // entries: the mutex is free again, and the running function object is not destroyed under it.
    Entry e;
    if (!find(className, method, signature, 'V', args.size(), &e)) return NativeCallStatus::NotFound;
    // An entry registered with an empty function still counts as found. Calling it would throw
    // std::bad_function_call, so it is skipped and the result is Ok.
    if (e.voidFn) e.voidFn(args);
    return NativeCallStatus::Ok;
}

NativeIntResult RegistryNativeBridge::callStaticIntMethod(const std::string& className,
                                                          const std::string& method,
                                                          const std::string& signature,
                                                          const NativeArgs& args) {
    Entry e;
    if (!find(className, method, signature, 'I', args.size(), &e)) return {};
    NativeIntResult r;
    r.status = NativeCallStatus::Ok;
    // An empty function gives 0 with status Ok, whereas a missing method gives 0 with NotFound.
    r.value = e.intFn ? e.intFn(args) : 0;
    return r;
}

NativeStringResult RegistryNativeBridge::callStaticStringMethod(const std::string& className,
                                                                const std::string& method,
                                                                const std::string& signature,
                                                                const NativeArgs& args) {
    Entry e;
    if (!find(className, method, signature, 'S', args.size(), &e)) return {};
    NativeStringResult r;
    r.status = NativeCallStatus::Ok;
    if (e.stringFn) r.value = e.stringFn(args);
    return r;
}

}  // namespace eng
