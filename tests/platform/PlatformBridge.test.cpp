/*
 * Tests the percent-encoding of query values and the calls into the platform class, first with no
 * bridge installed and then with a registry bridge whose lambdas play the Java side. A call looks
 * up its method by name on the process-wide bridge; a found method supplies the answer, a missing
 * one leads to a fallback. That bridge pointer is state the tests share, so each bridge test sets
 * it before its first call. A bridge here is a local of its test, and the pointer has to be
 * cleared before the test returns.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/NativeBridge.h"
#include "platform/NetStates.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRUrlEncode.h"

namespace {

using namespace TVRPlatformBridge;

TEST(UrlEncode, UnreservedStayOthersBecomeUpperHex) {
    // The fields are std::string, not char pointers, so a case can hold a zero byte: "a\0b" is
    // built with its length of 3, as a plain literal would end after "a".
    struct Case {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"Galaxy Tab", "Galaxy%20Tab"},
        {"a&b=c?d/e+f%", "a%26b%3Dc%3Fd%2Fe%2Bf%25"},
        {"\xC3\xA9", "%C3%A9"},
        {std::string("a\0b", 3), "a%00b"},
        {"\xFF", "%FF"},
    };
    for (const Case& c : cases) EXPECT_EQ(url_encode(c.in), c.out) << c.in;
    // Long values are encoded whole.
    EXPECT_EQ(url_encode(std::string(5000, ' ')).size(), 15000u);
}

// With no platform side installed, every call takes its fallback.
TEST(PlatformBridge, EveryFallbackWithoutPlatformSide) {
    // Drops whatever bridge is installed and also restarts the once-only logging, so the counts
    // below don't depend on calls made earlier in the process.
    eng::NativeBridge::setInstance(nullptr);
    testing_support::LogCapture log;
    EXPECT_EQ(getCurrentAppVersion(), "1.0");
    EXPECT_EQ(checkSupportIAB(), -1);
    EXPECT_EQ(getUUID(), "DeviceIDNULL");
    EXPECT_EQ(getPackageID(), "packageIDNULL_android");
    EXPECT_EQ(getCountry(), "DeviceIDNULL");
    EXPECT_EQ(getLanguage(), "languagenull");
    EXPECT_EQ(getBrand(), "brandNULL");
    EXPECT_EQ(getOSVersion(), "osversionNULL");
    // Starts as true so that the false below proves checkIntent wrote its answer.
    bool found = true;
    checkIntent(&found);
    EXPECT_FALSE(found);
    // The calls without a result are skipped, each with a log line.
    openURL("http://example.invalid/");
    showOrCloseAdMob(true);
    showOrCloseAdMob(false);
    openRateUS();
    openMoreGame();
    getGoodsItemNumber();
    startCoinCar();
    buyChips();
    // The opening parenthesis in the searched text ends the method name, so a longer name with the
    // same beginning can't match.
    for (const char* m : {"openURL", "setVisible", "setGone", "rate", "moreGame", "getGoodsItemNumber",
                          "startCoinCarAct", "buyChips"}) {
        EXPECT_TRUE(log.contains(std::string("no platform method ") + m + "(")) << m;
    }
    // The game asks some every frame: one line each, however often.
    for (int frame = 0; frame < 3; ++frame) {
        // With the calls further up, each of the two methods has now been asked four times, yet
        // has one line.
        EXPECT_EQ(checkSupportIAB(), -1);
        buyChips();
    }
    EXPECT_EQ(log.count("no platform method checkSupportIAB("), 1u);
    EXPECT_EQ(log.count("no platform method buyChips("), 1u);
    // A newly installed bridge is asked afresh.
    eng::NativeBridge::setInstance(nullptr);
    EXPECT_EQ(checkSupportIAB(), -1);
    // The capture still holds the earlier line, so one fresh report makes two.
    EXPECT_EQ(log.count("no platform method checkSupportIAB("), 2u);

    // Without a platform answer the object's own flag counts: true at first, then whatever was
    // last set.
    NetStates states;
    EXPECT_TRUE(states.getisInternetConnected());
    states.setisInternetConnected(false);
    EXPECT_FALSE(states.getisInternetConnected());
    EXPECT_EQ(log.count("========no have======"), 2u);
}

TEST(PlatformBridge, PlatformValuesAreEncodedWhereTheQueriesNeedIt) {
    eng::RegistryNativeBridge bridge;
    eng::NativeBridge::setInstance(&bridge);
    // The value is copied into the handler, which runs long after this helper's argument is gone.
    auto text = [&](const char* method, std::string value) {
        bridge.registerString(kPlatformClass, method, "()Ljava/lang/String;",
                              [value](const eng::NativeArgs&) { return value; });
    };
    text("getDeviceId", "id 1");
    text("getPackageId", "com.x y");
    text("getCountry", "U S");
    text("getLanguage", "en-US");
    text("getBrand", "Big Phone");
    text("getOSVersion", "Linux 6.1");
    text("getVersion", "3.0 beta");
    std::vector<std::string> calls;
    for (const char* m :
         {"setVisible", "setGone", "rate", "moreGame", "buyChips", "getGoodsItemNumber", "startCoinCarAct"}) {
        bridge.registerVoid(kPlatformClass, m, "()V",
                            [&calls, m](const eng::NativeArgs&) { calls.push_back(m); });
    }
    bridge.registerVoid(kPlatformClass, "openURL", "(Ljava/lang/String;)V",
                        [&calls](const eng::NativeArgs& a) { calls.push_back("openURL " + a.at(0)); });
    // 0 differs from the fallback of -1, so the check below can tell that the platform's answer
    // came through.
    bridge.registerInt(kPlatformClass, "checkSupportIAB", "()I", [](const eng::NativeArgs&) { return 0; });
    // Captured by reference, so a later change to it alters what the platform side answers.
    int connected = 0;
    bridge.registerInt(kPlatformClass, "checkIntent", "()I",
                       [&](const eng::NativeArgs&) { return connected; });

    EXPECT_EQ(getUUID(), "id%201");
    EXPECT_EQ(getPackageID(), "com.x y_android");  // not encoded
    EXPECT_EQ(getCountry(), "U%20S");
    EXPECT_EQ(getLanguage(), "en-US");
    EXPECT_EQ(getBrand(), "Big%20Phone");
    EXPECT_EQ(getOSVersion(), "Linux 6.1");  // not encoded
    EXPECT_EQ(getCurrentAppVersion(), "3.0 beta");
    EXPECT_EQ(checkSupportIAB(), 0);
    showOrCloseAdMob(false);
    showOrCloseAdMob(true);
    openRateUS();
    openMoreGame();
    buyChips();
    getGoodsItemNumber();
    startCoinCar();
    openURL("https://example.invalid/a b");
    // Comparing the whole list checks order and number too: a call that is missing, doubled or out
    // of turn fails. The address keeps its space, as openURL passes it on unencoded.
    EXPECT_EQ(calls, (std::vector<std::string>{"setGone", "setVisible", "rate", "moreGame", "buyChips",
                                               "getGoodsItemNumber", "startCoinCarAct",
                                               "openURL https://example.invalid/a b"}));

    NetStates states;
    EXPECT_FALSE(states.getisInternetConnected());
    // The same object now gives another answer, so the platform is asked at each read; 3 shows
    // that connected need not be exactly 1.
    connected = 3;
    EXPECT_TRUE(states.getisInternetConnected());
    eng::NativeBridge::setInstance(nullptr);
}

TEST(PlatformBridge, APlatformClassWithoutItsOwnPagesOpensTheBuildsAddresses) {
    eng::RegistryNativeBridge bridge;
    eng::NativeBridge::setInstance(&bridge);
    std::vector<std::string> opened;
    bridge.registerVoid(kPlatformClass, "openURL", "(Ljava/lang/String;)V",
                        [&opened](const eng::NativeArgs& a) { opened.push_back(a.at(0)); });
    // Only openURL is registered, so "rate" and "moreGame" are not found and both calls end in
    // openURL with an address from the build settings.
    openRateUS();
    openMoreGame();
    EXPECT_EQ(opened,
              (std::vector<std::string>{TVRBuildSettings::rateUrl(), TVRBuildSettings::moreGamesUrl()}));
    eng::NativeBridge::setInstance(nullptr);
}

}  // namespace
