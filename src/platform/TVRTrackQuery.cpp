/*
 * Builds the query text of the usage events. The event functions fetch device facts through
 * TVRPlatformBridge into locals and pass them to the plain builders, which only format what they
 * are given. The builders add no encoding: the user id, country, language and brand arrive already
 * encoded from the bridge, and other values go in as they are.
 */
#include "platform/TVRTrackQuery.h"

#include "engine/Log.h"
#include "platform/TVRPlatformBridge.h"

namespace TVRTrackQuery {

std::string login(const std::string& packageId, const std::string& userId, const std::string& country,
                  const std::string& lang, const std::string& brand, const std::string& osVersion,
                  const std::string& version, int level) {
    // Each value must stand in the same place as its %s or %d; a swapped pair of strings would
    // compile and report under the wrong key.
    return eng::formatText(
        "PackageId=%s&UserId=%s&Country=%s&Lang=%s&Brand=%s&OsVersion=%s&Version=%s&Level=%d",
        packageId.c_str(), userId.c_str(), country.c_str(), lang.c_str(), brand.c_str(), osVersion.c_str(),
        version.c_str(), level);
}

std::string pay(const std::string& packageId, const std::string& userId, const std::string& orderId,
                const std::string& goodsId, int coinsCredited, int balance, int level,
                const std::string& version) {
    // PayType and Num are fixed. Crediting 500 coins to reach a balance of 1200 gives
    // Coin=Coin:500:1200.
    return eng::formatText(
        "PackageId=%s&UserId=%s&OrderId=%s&PayType=android&GoodsId=%s&Num=1&Coin=Coin:%d:%d&Level=%d&Version="
        "%s",
        packageId.c_str(), userId.c_str(), orderId.c_str(), goodsId.c_str(), coinsCredited, balance, level,
        version.c_str());
}

std::string coinItemGain(const std::string& packageId, const std::string& userId, const std::string& version,
                         const std::string& lang, int gain, int balance, int level) {
    return eng::formatText("PackageId=%s&UserId=%s&Version=%s&Lang=%s&GainCoin=Coin:%d:%d&Level=%d",
                           packageId.c_str(), userId.c_str(), version.c_str(), lang.c_str(), gain, balance,
                           level);
}

std::string coinItemLoss(const std::string& packageId, const std::string& userId, const std::string& version,
                         const std::string& lang, int betPerLine, int balance, int level) {
    // betPerLine is written as passed, with no minus sign added; the LostCoin key marks it as a
    // loss.
    return eng::formatText("PackageId=%s&UserId=%s&Version=%s&Lang=%s&LostCoin=Coin:%d:%d&Level=%d",
                           packageId.c_str(), userId.c_str(), version.c_str(), lang.c_str(), betPerLine,
                           balance, level);
}

std::string loginEvent(int level) {
    using namespace TVRPlatformBridge;
    // Separate statements keep the platform calls in the query's order.
    std::string packageId = getPackageID();
    std::string userId = getUUID();
    std::string country = getCountry();
    std::string lang = getLanguage();
    std::string brand = getBrand();
    std::string osVersion = getOSVersion();
    std::string version = getCurrentAppVersion();
    return login(packageId, userId, country, lang, brand, osVersion, version, level);
}

std::string payEvent(const std::string& orderId, const std::string& goodsId, int coinsCredited, int balance,
                     int level) {
    using namespace TVRPlatformBridge;
    // A purchase report carries no country, language, brand or OS version, so those platform calls
    // aren't made.
    std::string packageId = getPackageID();
    std::string userId = getUUID();
    std::string version = getCurrentAppVersion();
    return pay(packageId, userId, orderId, goodsId, coinsCredited, balance, level, version);
}

std::string coinItemEvent(int win, int betPerLine, int balance, int level) {
    using namespace TVRPlatformBridge;
    std::string packageId = getPackageID();
    std::string userId = getUUID();
    std::string version = getCurrentAppVersion();
    std::string lang = getLanguage();
    // A win of 50 on a bet of 10 with a balance of 200 gives GainCoin=Coin:40:200; a win of 0
    // gives LostCoin=Coin:10:200.
    if (win > 0) return coinItemGain(packageId, userId, version, lang, win - betPerLine, balance, level);
    return coinItemLoss(packageId, userId, version, lang, betPerLine, balance, level);
}

}  // namespace TVRTrackQuery
