#pragma once
// Calls into the app's platform side: static methods looked up by class,
// method name and type signature, the way a Java VM names them
// ("com/example/App", "getVersion", "()Ljava/lang/String;"). Arguments are
// texts; results are nothing, an int or a text. A method that is not there
// is a result of its own (NotFound) so callers can fall back.
//
// One bridge is installed per process (desktop: a registry the desktop side
// fills; Android: one over the VM). With none installed every call is
// NotFound. Install and register on the main thread before the game starts;
// calls are then safe from any thread.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

enum class NativeCallStatus { Ok, NotFound };

struct NativeIntResult {
    NativeCallStatus status = NativeCallStatus::NotFound;
    int value = 0;
    bool found() const { return status == NativeCallStatus::Ok; }
};

struct NativeStringResult {
    NativeCallStatus status = NativeCallStatus::NotFound;
    std::string value;
    bool found() const { return status == NativeCallStatus::Ok; }
};

using NativeArgs = std::vector<std::string>;

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // The installed bridge, or null. The caller keeps ownership of what it installs.
    static NativeBridge* instance();
    static void setInstance(NativeBridge* bridge);
    // How many times setInstance has been called: what callers learned about
    // the installed bridge (which methods it lacks) holds while this stays.
    static unsigned installCount();

    virtual bool hasStaticMethod(const std::string& className, const std::string& method,
                                 const std::string& signature) const = 0;
    // The signature's return type must match the call ("V", "I",
    // "Ljava/lang/String;") and args must give one text per parameter.
    virtual NativeCallStatus callStaticVoidMethod(const std::string& className, const std::string& method,
                                                  const std::string& signature, const NativeArgs& args) = 0;
    virtual NativeIntResult callStaticIntMethod(const std::string& className, const std::string& method,
                                                const std::string& signature, const NativeArgs& args) = 0;
    virtual NativeStringResult callStaticStringMethod(const std::string& className, const std::string& method,
                                                      const std::string& signature,
                                                      const NativeArgs& args) = 0;
};

// Shortcuts on the installed bridge; NotFound when none is installed.
NativeCallStatus callStaticVoid(const std::string& className, const std::string& method,
                                const std::string& signature, const NativeArgs& args = {});
NativeIntResult callStaticInt(const std::string& className, const std::string& method,
                              const std::string& signature, const NativeArgs& args = {});
NativeStringResult callStaticString(const std::string& className, const std::string& method,
                                    const std::string& signature, const NativeArgs& args = {});

// Checks a signature of the supported shape: "(" + zero or more
// "Ljava/lang/String;" + ")" + one of "V", "I", "Ljava/lang/String;".
// Gives the parameter count and the return type letter ('V', 'I' or 'S').
bool parseNativeSignature(const std::string& signature, size_t* paramCount, char* returnKind);

// A bridge backed by functions registered at start-up (the desktop side, tests).
class RegistryNativeBridge : public NativeBridge {
public:
    using VoidFn = std::function<void(const NativeArgs&)>;
    using IntFn = std::function<int(const NativeArgs&)>;
    using StringFn = std::function<std::string(const NativeArgs&)>;

    // Registering again under the same class, name and signature replaces the function.
    void registerVoid(const std::string& className, const std::string& method, const std::string& signature,
                      VoidFn fn);
    void registerInt(const std::string& className, const std::string& method, const std::string& signature,
                     IntFn fn);
    void registerString(const std::string& className, const std::string& method, const std::string& signature,
                        StringFn fn);
    void unregisterAll();

    bool hasStaticMethod(const std::string& className, const std::string& method,
                         const std::string& signature) const override;
    NativeCallStatus callStaticVoidMethod(const std::string& className, const std::string& method,
                                          const std::string& signature, const NativeArgs& args) override;
    NativeIntResult callStaticIntMethod(const std::string& className, const std::string& method,
                                        const std::string& signature, const NativeArgs& args) override;
    NativeStringResult callStaticStringMethod(const std::string& className, const std::string& method,
                                              const std::string& signature, const NativeArgs& args) override;

private:
    struct Entry {
        char kind = 'V';
        size_t params = 0;
        VoidFn voidFn;
        IntFn intFn;
        StringFn stringFn;
    };
    void add(const std::string& className, const std::string& method, const std::string& signature,
             Entry entry, char expectedKind);
    // A copy of the entry when one matches, so the call runs outside the lock.
    bool find(const std::string& className, const std::string& method, const std::string& signature,
              char kind, size_t argCount, Entry* out) const;

    mutable std::mutex mutex_;
    std::map<std::string, Entry> entries_;
};

}  // namespace eng
