// The platform calls over a real VM: what the Java side answers, what a
// broken or older Java side makes the game fall back to, and the VM's state
// (exceptions, references, attached threads) after every call.
#include "JniNativeBridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "JniTestVm.h"
#include "JniThread.h"
#include "TVRJni.h"
#include "TestSupport.h"
#include "platform/NetStates.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRPlatformMethods.h"
#include "platform/TVRTrackQuery.h"

namespace {

using TVRPlatformBridge::kPlatformClass;
// JNI signature of a method that takes nothing and returns a String. The return type is part of a
// JNI lookup, so a method of the same name returning int does not match it.
const char kString[] = "()Ljava/lang/String;";

// Installs a new bridge as the process-wide NativeBridge for each test, so the static platform
// calls reach the shared VM through it. The VM, its loaded classes and their static state outlive
// a test; only the bridge is new. env_ belongs to the main thread and must not be used from the
// threads that tests start.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        bridge_ = std::make_unique<eng::JniNativeBridge>(jni_test::vm());
        eng::NativeBridge::setInstance(bridge_.get());
        // The complaint count runs for the whole program, so each test compares with the value it
        // started from.
        complaintsBefore_ = jni_test::checkComplaints();
    }
    void TearDown() override {
        // Uninstalled before bridge_ is destroyed with the fixture, or the global pointer would be
        // left dangling.
        eng::NativeBridge::setInstance(nullptr);
        EXPECT_FALSE(env_->ExceptionCheck()) << "a call left an exception pending";
        // All tests share this env, so an exception left by a failing test would otherwise reach
        // the next one.
        env_->ExceptionClear();
        EXPECT_EQ(jni_test::checkComplaints(), complaintsBefore_) << "the VM's JNI check complained";
    }
    void useFullClass() {
        ASSERT_TRUE(bridge_->cacheClass(env_, kPlatformClass));
        // Its coin shop answers through the native callbacks.
        ASSERT_TRUE(TVRJni::registerCallbacks(env_, bridge_->cachedClass(kPlatformClass)));
        // Empties the Java side's record of calls, so a later takeCalls() shows only what the test
        // itself did.
        takeCalls();
    }
    std::string takeCalls() { return eng::callStaticString(kPlatformClass, "takeCalls", kString).value; }

    JNIEnv* env_ = jni_test::mainEnv();
    std::unique_ptr<eng::JniNativeBridge> bridge_;
    testing_support::LogCapture log_;
    size_t complaintsBefore_ = 0;
};

TEST_F(JniBridgeTest, EveryPlatformCallGivesWhatTheJavaSideAnswers) {
    useFullClass();
    EXPECT_EQ(TVRPlatformBridge::getCurrentAppVersion(), "2.3.1");
    EXPECT_EQ(TVRPlatformBridge::checkSupportIAB(), 3);
    EXPECT_EQ(TVRPlatformBridge::getUUID(), "id%2042%2F%C3%BC");
    EXPECT_EQ(TVRPlatformBridge::getPackageID(), "com.quorbit.games.tovrana_android");
    EXPECT_EQ(TVRPlatformBridge::getCountry(), "DE");
    // The last four escapes are a single character outside the basic plane. Java holds it as two
    // surrogates, and JNI's modified UTF-8 would spell those as six bytes, so this also shows that
    // standard UTF-8 comes out.
    EXPECT_EQ(TVRPlatformBridge::getLanguage(), "%E4%B8%AD%E6%96%87%F0%9F%98%80");
    EXPECT_EQ(TVRPlatformBridge::getBrand(), "Big%20Phone");
    // The Java side answers null: the fallback, with a line saying why.
    EXPECT_EQ(TVRPlatformBridge::getOSVersion(), "osversionNULL");
    EXPECT_TRUE(
        log_.contains("PLATFORM: JNI: com/quorbit/games/tovrana/Tovrana.getOSVersion()"
                      "Ljava/lang/String; gave null"));
    // The query is built from the same answers as above, the fallback for the OS version included;
    // only the level comes from the argument.
    EXPECT_EQ(TVRTrackQuery::loginEvent(7),
              "PackageId=com.quorbit.games.tovrana_android&UserId=id%2042%2F%C3%BC&Country=DE&"
              "Lang=%E4%B8%AD%E6%96%87%F0%9F%98%80&Brand=Big%20Phone&OsVersion=osversionNULL&"
              "Version=2.3.1&Level=7");

    bool found = false;
    EXPECT_EQ(TVRPlatformBridge::checkIntent(&found), 1);
    EXPECT_TRUE(found);
    NetStates* net = new NetStates();
    EXPECT_TRUE(net->getisInternetConnected());
    // The same NetStates object must now answer differently, which shows that it asks the Java
    // side again on each call.
    eng::callStaticVoid(kPlatformClass, "dropConnection", "()V");
    EXPECT_FALSE(net->getisInternetConnected());
    // The connection state lives in the Java class and would otherwise stay down for later tests.
    eng::callStaticVoid(kPlatformClass, "restoreConnection", "()V");
    net->release();

    // Texts reach Java intact, outside the basic plane and all.
    TVRPlatformBridge::openURL("https://tovrana.test/\xC3\xBC\xF0\x9F\x98\x80?a=b c");
    TVRPlatformBridge::showOrCloseAdMob(true);
    TVRPlatformBridge::showOrCloseAdMob(false);
    TVRPlatformBridge::openRateUS();
    TVRPlatformBridge::openMoreGame();
    TVRPlatformBridge::startCoinCar();
    // The record keeps call order, and comparing all of it also shows that no extra call was made.
    EXPECT_EQ(takeCalls(),
              "openURL https://tovrana.test/\xC3\xBC\xF0\x9F\x98\x80?a=b c|setVisible|setGone|rate|moreGame|"
              "startCoinCarAct");

    struct Lookup {
        const char* cls;
        const char* method;
        const char* signature;
        bool there;
    };
    const Lookup lookups[] = {
        {kPlatformClass, "getBrand", kString, true},
        {kPlatformClass, "openURL", "(Ljava/lang/String;)V", true},
        {kPlatformClass, "getBrand", "()I", false},
        {kPlatformClass, "noSuchMethod", "()V", false},
        {"com/quorbit/games/tovrana/Missing", "getBrand", kString, false},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(bridge_->hasStaticMethod(l.cls, l.method, l.signature), l.there) << l.method << l.signature;
        // A failed JNI lookup raises a Java error, so answering false is not enough: the bridge
        // must clear it too.
        EXPECT_FALSE(env_->ExceptionCheck()) << l.method << l.signature;
    }
}

TEST_F(JniBridgeTest, ThePlatformClassHasEveryMethodTheGameCalls) {
    useFullClass();
    // EXPECT rather than ASSERT lets one run name every method that is absent.
    for (const TVRPlatformMethods::Method& m : TVRPlatformMethods::kAll)
        EXPECT_TRUE(bridge_->hasStaticMethod(kPlatformClass, m.name, m.signature))
            << "the platform class lacks " << m.name << m.signature << "; the game would fall back";
}

TEST_F(JniBridgeTest, AVariantMissingOrBreakingMethodsGivesEveryFallback) {
    jclass partial = jni_test::loadPlatformVariant("partial");
    ASSERT_NE(partial, nullptr);
    // Caches the variant under the platform class's usual name, so the calls below reach it
    // without knowing. The test owns the global reference in partial and deletes it at the end.
    bridge_->cacheClass(env_, kPlatformClass, partial);

    EXPECT_EQ(TVRPlatformBridge::getCurrentAppVersion(), "1.0");  // throws
    EXPECT_EQ(TVRPlatformBridge::checkSupportIAB(), -1);          // throws
    EXPECT_EQ(TVRPlatformBridge::getCountry(), "DeviceIDNULL");   // returns an int
    EXPECT_EQ(TVRPlatformBridge::getUUID(), "DeviceIDNULL");
    EXPECT_EQ(TVRPlatformBridge::getPackageID(), "packageIDNULL_android");
    EXPECT_EQ(TVRPlatformBridge::getLanguage(), "languagenull");
    EXPECT_EQ(TVRPlatformBridge::getOSVersion(), "osversionNULL");
    EXPECT_EQ(TVRPlatformBridge::getBrand(), "Small%20Phone");  // the one that is there
    EXPECT_EQ(TVRTrackQuery::loginEvent(1),
              "PackageId=packageIDNULL_android&UserId=DeviceIDNULL&Country=DeviceIDNULL&Lang=languagenull&"
              "Brand=Small%20Phone&OsVersion=osversionNULL&Version=1.0&Level=1");
    // Starts as true, so the check fails unless checkIntent itself writes false.
    bool found = true;
    TVRPlatformBridge::checkIntent(&found);
    EXPECT_FALSE(found);
    NetStates* net = new NetStates();
    EXPECT_TRUE(net->getisInternetConnected());  // the stored value stays
    EXPECT_TRUE(log_.contains("========no have======"));
    net->release();
    TVRPlatformBridge::openURL("https://tovrana.test/");
    TVRPlatformBridge::showOrCloseAdMob(true);
    // A static lookup does not find an instance method, so this ends as a missing method, logged
    // below as rate()V.
    TVRPlatformBridge::openRateUS();  // an instance method of that name
    TVRPlatformBridge::openMoreGame();
    TVRPlatformBridge::getGoodsItemNumber();
    TVRPlatformBridge::startCoinCar();
    TVRPlatformBridge::buyChips();  // throws

    // The log carries the Java method's name, getVersion, not that of the C++ wrapper
    // getCurrentAppVersion.
    EXPECT_TRUE(
        log_.contains("Tovrana.getVersion()Ljava/lang/String;: "
                      "java.lang.IllegalStateException: no version here (cleared)"));
    EXPECT_TRUE(log_.contains("java.lang.UnsupportedOperationException: no billing (cleared)"));
    EXPECT_TRUE(log_.contains("java.lang.IllegalStateException: store closed (cleared)"));
    EXPECT_TRUE(log_.contains("PLATFORM: no platform method rate()V (fallback used)"));

    // It declares no native methods to bind.
    EXPECT_FALSE(TVRJni::registerCallbacks(env_, partial));
    // Binding natives that a class does not declare raises NoSuchMethodError, which must be
    // cleared along with returning false.
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->DeleteGlobalRef(partial);
}

TEST_F(JniBridgeTest, MissingAndBrokenClassesAreNotFoundAndLoggedOnce) {
    const char* missing = "com/quorbit/games/tovrana/Missing";
    const char* broken = "com/quorbit/games/tovrana/Broken";
    // Repeating the lookups shows that a failure is logged the first time only.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(eng::callStaticString(missing, "getVersion", kString).found());
        EXPECT_FALSE(env_->ExceptionCheck());
        // The first touch fails its initialiser, later ones find the class unusable.
        EXPECT_FALSE(eng::callStaticString(broken, "getVersion", kString).found());
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_EQ(
        log_.count("looking up class com/quorbit/games/tovrana/Missing: java.lang.NoClassDefFoundError"), 1u);
    // Matched without an exception name, because the VM reports a failed initialiser differently
    // on the first touch and on later ones. A second line of either kind would raise the count.
    EXPECT_EQ(log_.count("looking up class com/quorbit/games/tovrana/Broken"), 1u);
}

TEST_F(JniBridgeTest, TextsPassedEitherWayAreNotHeldAfterTheCall) {
    useFullClass();
    auto exercise = [] {
        for (int i = 0; i < 50; ++i) {
            TVRPlatformBridge::getBrand();
            TVRPlatformBridge::openURL("https://tovrana.test/" + std::to_string(i));
        }
    };
    // The VM's own thread keeps its local references until it detaches, an
    // attached native thread until it ends: in both, the calls must let go.
    exercise();
    EXPECT_TRUE(jni_test::callFullClassBoolean("textsCollected"));

    // Handshake with the native thread: 1 means its calls are done and it waits, still attached; 2
    // lets it end. The check must fall between the two, since detaching would free the thread's
    // local references and hide any that the calls had kept.
    std::atomic<int> stage{0};
    std::thread native([&] {
        exercise();
        stage = 1;
        while (stage.load() != 2) std::this_thread::yield();
    });
    while (stage.load() != 1) std::this_thread::yield();
    EXPECT_TRUE(jni_test::callFullClassBoolean("textsCollected"));
    stage = 2;
    native.join();
    // Empties the record that the openURL calls filled, so it does not grow into later tests.
    takeCalls();
}

TEST_F(JniBridgeTest, FallbacksAndThrowsLetGoOfTheirReferencesToo) {
    jclass partial = jni_test::loadPlatformVariant("partial");
    ASSERT_NE(partial, nullptr);
    bridge_->cacheClass(env_, kPlatformClass, partial);
    // Well past the room the VM gives a thread's local references: one left
    // behind per call makes its JNI check complain (see TearDown).
    auto exercise = [this] {
        // Seven calls a round make 2100 on each thread, so even a rare leak in one path adds up.
        for (int i = 0; i < 300; ++i) {
            TVRPlatformBridge::getCurrentAppVersion();                                // throws
            TVRPlatformBridge::getCountry();                                          // another return type
            TVRPlatformBridge::openURL("https://tovrana.test/" + std::to_string(i));  // missing
            TVRPlatformBridge::buyChips();                                            // throws
            eng::callStaticString("com/quorbit/games/tovrana/Missing", "getVersion", kString);
            eng::callStaticString("com/quorbit/games/tovrana/Broken", "getVersion", kString);
            bridge_->hasStaticMethod("com/quorbit/games/tovrana/Missing", "getVersion", kString);
        }
    };
    exercise();
    // Starts as true, so the final check passes only if the thread really stored its answer.
    bool pendingOnNativeThread = true;
    std::thread native([&] {
        exercise();
        // A pending exception belongs to one thread's env, so it has to be asked for here, before
        // the thread ends.
        pendingOnNativeThread = eng::jni::currentEnv(jni_test::vm())->ExceptionCheck();
    });
    native.join();
    EXPECT_FALSE(pendingOnNativeThread);
    EXPECT_EQ(TVRPlatformBridge::getBrand(), "Small%20Phone");
    env_->DeleteGlobalRef(partial);
}

TEST_F(JniBridgeTest, AClassSwappedWhileOtherThreadsCallItAnswersAsTheOldOrTheNewOne) {
    useFullClass();
    // The bridge's own reference may go when the class is swapped, so the test takes one of its
    // own to install the full class again and again.
    jclass full = static_cast<jclass>(env_->NewGlobalRef(bridge_->cachedClass(kPlatformClass)));
    jclass partial = jni_test::loadPlatformVariant("partial");
    ASSERT_NE(partial, nullptr);
    std::atomic<bool> done{false};
    std::atomic<int> calls{0}, wrong{0};
    std::vector<std::thread> callers;
    for (int t = 0; t < 3; ++t) {
        callers.emplace_back([&] {
            while (!done.load()) {
                std::string brand = TVRPlatformBridge::getBrand();
                // Either class may answer during a swap, but a fallback or any other text means
                // that a call met a class in between.
                if (brand != "Big%20Phone" && brand != "Small%20Phone") ++wrong;
                ++calls;
            }
        });
    }
    // Until the callers have made thousands of calls, each with the class
    // swapped under it more than once on average.
    for (int i = 0; calls.load() < 3000 || i % 2 == 1; ++i) {
        // Even rounds install the partial class, odd rounds the full one, and the loop can stop
        // only before an even round. If the 3000th call falls in round 6, round 7 still runs and
        // puts the full class back, which the brand check after the loop relies on.
        bridge_->cacheClass(env_, kPlatformClass, i % 2 ? full : partial);
    }
    // Must come before the joins, as the callers loop until they see it.
    done = true;
    for (auto& t : callers) t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(TVRPlatformBridge::getBrand(), "Big%20Phone");
    env_->DeleteGlobalRef(partial);
    env_->DeleteGlobalRef(full);
}

TEST_F(JniBridgeTest, NativeThreadsAreAttachedWhileTheyLiveAndDetachedWhenTheyEnd) {
    useFullClass();
    const int kThreads = 4, kCalls = 200;
    // Asks the Java side how many of its live threads bear the name that attached native threads
    // are expected to have.
    auto attachedThreads = [] {
        return eng::callStaticInt(kPlatformClass, "threadsNamed", "(Ljava/lang/String;)I",
                                  {"tovrana-native"});
    };
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            // This first call attaches the thread. Only then does it report ready, so the count
            // below cannot run ahead of the attaching.
            if (TVRPlatformBridge::getBrand() != "Big%20Phone") ++wrong;
            ++ready;
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kCalls; ++i) {
                if (TVRPlatformBridge::getBrand() != "Big%20Phone") ++wrong;
                if (TVRPlatformBridge::checkSupportIAB() != 3) ++wrong;
                if (TVRPlatformBridge::getLanguage() != "%E4%B8%AD%E6%96%87%F0%9F%98%80") ++wrong;
            }
        });
    }
    while (ready.load() != kThreads) std::this_thread::yield();
    // All four threads are attached and held at go, so the number is exact and does not depend on
    // timing.
    EXPECT_EQ(attachedThreads().value, kThreads);
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong.load(), 0);
    // After the joins the threads have ended, so any still counted was not detached on its way
    // out.
    EXPECT_EQ(attachedThreads().value, 0);
}

}  // namespace
