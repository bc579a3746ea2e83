// The phone's way in: JNI_OnLoad installs the bridge, and purchases the Java
// side reports from a thread of its own credit coins on the main thread.
#include <gtest/gtest.h>

#include "GameAppTestSupport.h"
#include "JniTestVm.h"
#include "TVRJni.h"
#include "engine/NativeBridge.h"
#include "platform/TVRPlatformBridge.h"

namespace {

class JniCallbacksTest : public app_test::GameAppFixture {
protected:
    void SetUp() override {
        app_test::GameAppFixture::SetUp();
        // As the VM does when the app's Java side loads the library.
        ASSERT_EQ(JNI_OnLoad(jni_test::vm(), nullptr), JNI_VERSION_1_6);
        ASSERT_NE(eng::NativeBridge::instance(), nullptr);
    }
    void TearDown() override {
        eng::NativeBridge::setInstance(nullptr);
        app_test::GameAppFixture::TearDown();
    }
};

TEST_F(JniCallbacksTest, JniOnLoadInstallsOneBridgeOverTheVmWithThePlatformClass) {
    eng::JniNativeBridge* bridge = TVRJni::install(jni_test::vm(), jni_test::mainEnv());
    EXPECT_EQ(eng::NativeBridge::instance(), bridge);
    EXPECT_EQ(bridge->vm(), jni_test::vm());
    EXPECT_NE(bridge->cachedClass(TVRPlatformBridge::kPlatformClass), nullptr);
    EXPECT_EQ(TVRPlatformBridge::getCurrentAppVersion(), "2.3.1");
}

TEST_F(JniCallbacksTest, PurchasesFromTheStoresJavaThreadCreditCoinsOnTheMainThread) {
    GameApp& app = launch();
    int before = app.gameStates->getCurrentCoinToday();
    // The Java side calls nativePaySuccess(500, ...) and (-20, ..., null) on
    // its "store" thread and has joined it when buyChips returns.
    TVRPlatformBridge::buyChips();
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before);
    EXPECT_EQ(app.BuyReturnSign, 0);
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before + 500);
    EXPECT_EQ(app.BuyReturnSign, 1);

    TVRPlatformBridge::getGoodsItemNumber();
    EXPECT_EQ(app.GoodsItemNumber, 0);
    frames(1);
    EXPECT_EQ(app.GoodsItemNumber, 12);
}

TEST_F(JniCallbacksTest, APurchaseReportedBeforeTheApplicationExistsIsCreditedByItsFirstFrame) {
    // The store may answer as soon as the library is loaded, before the
    // platform has created the application object: the answers wait in the
    // main-thread queue instead of being lost.
    TVRPlatformBridge::buyChips();
    TVRPlatformBridge::getGoodsItemNumber();
    GameApp& app = launch();
    int before = app.gameStates->getCurrentCoinToday();
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before + 500);
    EXPECT_EQ(app.BuyReturnSign, 1);
    EXPECT_EQ(app.GoodsItemNumber, 12);
}

TEST_F(JniCallbacksTest, TheVmFindsTheCallbacksByTheirExportedNames) {
    GameApp& app = launch();
    int before = app.gameStates->getCurrentCoinToday();
    // Its initialiser calls System.loadLibrary("tovrana"), which runs
    // JNI_OnLoad_tovrana; its native methods are bound by name lookup only.
    // A VM lets one class loader load a library, so the class is loaded once
    // per run, however often the test repeats.
    static jclass phone = jni_test::loadPlatformVariant("phone");
    ASSERT_NE(phone, nullptr);
    JNIEnv* env = jni_test::mainEnv();
    jmethodID answer = env->GetStaticMethodID(phone, "answer", "()V");
    ASSERT_NE(answer, nullptr);
    env->CallStaticVoidMethod(phone, answer);
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(eng::NativeBridge::instance(), TVRJni::install(jni_test::vm(), env));
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before + 250);
    EXPECT_EQ(app.GoodsItemNumber, 34);
}

}  // namespace
