/*
 * Checks the query text built for tracking events, field by field and in order. The event
 * functions collect device values through the platform bridge, fallbacks included, and add the
 * caller's numbers; the plain login function takes all of its values as arguments and needs no
 * bridge.
 */
#include <gtest/gtest.h>

#include "engine/NativeBridge.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRTrackQuery.h"

namespace {

TEST(TrackQuery, LoginWithoutPlatformSideCarriesEveryFallback) {
    eng::NativeBridge::setInstance(nullptr);
    EXPECT_EQ(TVRTrackQuery::loginEvent(3),
              "PackageId=packageIDNULL_android&UserId=DeviceIDNULL&Country=DeviceIDNULL&Lang=languagenull"
              "&Brand=brandNULL&OsVersion=osversionNULL&Version=1.0&Level=3");
}

TEST(TrackQuery, EventsPutTheirValuesInOrder) {
    eng::RegistryNativeBridge bridge;
    eng::NativeBridge::setInstance(&bridge);
    auto text = [&](const char* method, std::string value) {
        bridge.registerString(TVRPlatformBridge::kPlatformClass, method, "()Ljava/lang/String;",
                              [value](const eng::NativeArgs&) { return value; });
    };
    // Country, brand and OS version stay unregistered because the events below do not carry them.
    text("getDeviceId", "dev");
    text("getPackageId", "pkg");
    text("getLanguage", "fr");
    text("getVersion", "2.1");
    // The two amounts become Coin:0:812, so a zero is written out and not dropped.
    EXPECT_EQ(TVRTrackQuery::payEvent("GPA.1", "coins_5", 0, 812, 4),
              "PackageId=pkg_android&UserId=dev&OrderId=GPA.1&PayType=android&GoodsId=coins_5&Num=1"
              "&Coin=Coin:0:812&Level=4&Version=2.1");
    // A win reports the win less the bet per line; no win reports the bet per line.
    EXPECT_EQ(TVRTrackQuery::coinItemEvent(50, 3, 1047, 2),
              "PackageId=pkg_android&UserId=dev&Version=2.1&Lang=fr&GainCoin=Coin:47:1047&Level=2");
    EXPECT_EQ(TVRTrackQuery::coinItemEvent(0, 5, 990, 2),
              "PackageId=pkg_android&UserId=dev&Version=2.1&Lang=fr&LostCoin=Coin:5:990&Level=2");
    // A negative win counts as no win: the loss is the bet of 2, and the -4 does not enter the
    // sum.
    EXPECT_EQ(TVRTrackQuery::coinItemEvent(-4, 2, 990, 2),
              "PackageId=pkg_android&UserId=dev&Version=2.1&Lang=fr&LostCoin=Coin:2:990&Level=2");
    eng::NativeBridge::setInstance(nullptr);
}

TEST(TrackQuery, LongValuesAreKeptWhole) {
    std::string longId(2000, 'x');
    std::string q = TVRTrackQuery::login("p", longId, "c", "l", "b", "o", "v", -12);
    // The expected length is that of the query with an empty UserId plus the 2000 characters of
    // the id, so a cut anywhere would show. The level keeps its minus sign.
    EXPECT_EQ(
        q.size(),
        std::string("PackageId=p&UserId=&Country=c&Lang=l&Brand=b&OsVersion=o&Version=v&Level=-12").size() +
            longId.size());
    EXPECT_NE(q.find(longId), std::string::npos);
}

}  // namespace
