/*
 * Exercises the static-call route from engine code to the platform: free call functions look a
 * method up on the installed bridge and report whether it was found, plus a value where the method
 * has one. The installed bridge is process-wide state, so the tests that use it set it before
 * calling, and a bridge living on the test's stack is uninstalled before it goes out of scope. The
 * signature parser is tested on its own and needs no bridge.
 */
#include "engine/NativeBridge.h"

#include <gtest/gtest.h>

namespace {

const char kClass[] = "com/quorbit/games/tovrana/Tovrana";

TEST(NativeBridge, NoBridgeInstalledMeansNotFound) {
    eng::NativeBridge::setInstance(nullptr);
    EXPECT_EQ(eng::callStaticVoid(kClass, "rate", "()V"), eng::NativeCallStatus::NotFound);
    EXPECT_FALSE(eng::callStaticInt(kClass, "checkIntent", "()I").found());
    EXPECT_FALSE(eng::callStaticString(kClass, "getVersion", "()Ljava/lang/String;").found());
}

TEST(NativeBridge, LookupIsByClassNameAndSignature) {
    eng::RegistryNativeBridge bridge;
    eng::NativeBridge::setInstance(&bridge);
    std::string opened;
    bridge.registerVoid(kClass, "openURL", "(Ljava/lang/String;)V",
                        [&](const eng::NativeArgs& a) { opened = a.at(0); });
    bridge.registerInt(kClass, "checkIntent", "()I", [](const eng::NativeArgs&) { return 7; });
    bridge.registerString(kClass, "getVersion", "()Ljava/lang/String;",
                          [](const eng::NativeArgs&) { return std::string("2.5"); });

    // The space in the address reaches the handler unchanged, so encoding is left to whoever makes
    // the call.
    EXPECT_EQ(eng::callStaticVoid(kClass, "openURL", "(Ljava/lang/String;)V", {"http://x/y z"}),
              eng::NativeCallStatus::Ok);
    EXPECT_EQ(opened, "http://x/y z");
    EXPECT_EQ(eng::callStaticInt(kClass, "checkIntent", "()I").value, 7);
    EXPECT_EQ(eng::callStaticString(kClass, "getVersion", "()Ljava/lang/String;").value, "2.5");

    // Same name under another class or another signature is a different method.
    EXPECT_FALSE(eng::callStaticInt("com/other/App", "checkIntent", "()I").found());
    // One argument is passed to fit the one-parameter signature, which leaves the signature as the
    // sole difference from the registered method.
    EXPECT_FALSE(
        eng::callStaticString(kClass, "getVersion", "(Ljava/lang/String;)Ljava/lang/String;", {"a"}).found());
    EXPECT_TRUE(bridge.hasStaticMethod(kClass, "openURL", "(Ljava/lang/String;)V"));
    EXPECT_FALSE(bridge.hasStaticMethod(kClass, "openURL", "()V"));

    // The bridge stays installed here, so this miss comes from an empty registry and not from a
    // null instance.
    bridge.unregisterAll();
    EXPECT_FALSE(eng::callStaticInt(kClass, "checkIntent", "()I").found());
    eng::NativeBridge::setInstance(nullptr);
}

TEST(NativeBridge, SignatureShapes) {
    struct Case {
        const char* sig;
        bool ok;
        size_t params;
        char kind;
    } cases[] = {
        {"()V", true, 0, 'V'},
        {"()I", true, 0, 'I'},
        {"()Ljava/lang/String;", true, 0, 'S'},
        {"(Ljava/lang/String;Ljava/lang/String;)V", true, 2, 'V'},
        {"(I)V", false, 0, 0},
        {"()", false, 0, 0},
        {"V", false, 0, 0},
        {"(Ljava/lang/String)V", false, 0, 0},
        {"()Z", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // Neither start value appears in an accepted row, so a parser that returned true without
        // writing its outputs would fail.
        size_t params = 99;
        char kind = 0;
        EXPECT_EQ(eng::parseNativeSignature(c.sig, &params, &kind), c.ok) << c.sig;
        if (c.ok) {
            EXPECT_EQ(params, c.params) << c.sig;
            EXPECT_EQ(kind, c.kind) << c.sig;
        }
    }
}

}  // namespace
