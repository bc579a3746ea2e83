/*
 * Forwards the game's requests to static methods of one platform class and turns a missing method
 * into a log line and a fallback. The public functions pick an entry of TVRPlatformMethods and go
 * through callVoid or callString, or make the integer call themselves. Some device facts are
 * percent-encoded on the way out. The only state kept here is the set of missing methods already
 * logged.
 */
#include "platform/TVRPlatformBridge.h"

#include <mutex>
#include <set>

#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRPlatformMethods.h"
#include "platform/TVRUrlEncode.h"

namespace TVRPlatformBridge {

const char* const kPlatformClass = "com/quorbit/games/tovrana/Tovrana";

namespace {

namespace M = TVRPlatformMethods;

// One line per missing method and installed bridge: the game asks some of
// them every frame.
void logMissing(const M::Method& m) {
    static std::mutex mutex;
    static std::set<const char*> logged;
    static unsigned loggedFor = 0;
    {
        // Guards the set and the counter together, and is released before the log call. A changed
        // install count empties the set, so a newly installed bridge gets its own lines.
        std::lock_guard<std::mutex> lock(mutex);
        const unsigned installs = eng::NativeBridge::installCount();
        if (installs != loggedFor) {
            logged.clear();
            loggedFor = installs;
        }
        // The set compares pointers, not text. That works because each name comes from the one
        // Method constant and keeps its address.
        if (!logged.insert(m.name).second) return;
    }
    eng::log("PLATFORM: no platform method %s%s (fallback used)", m.name, m.signature);
}

// False (logged) when the platform class has no such method.
bool callVoid(const M::Method& m, const eng::NativeArgs& args = {}) {
    if (eng::callStaticVoid(kPlatformClass, m.name, m.signature, args) != eng::NativeCallStatus::Ok) {
        logMissing(m);
        return false;
    }
    return true;
}

std::string callString(const M::Method& m, const char* fallback) {
    eng::NativeStringResult r = eng::callStaticString(kPlatformClass, m.name, m.signature);
    if (!r.found()) {
        logMissing(m);
        return fallback;
    }
    return r.value;
}

// A platform class without its own call for a page opens the build's address
// of it instead (TVRBuildSettings), when the build has one.
void openPage(const M::Method& m, const std::string& address) {
    // When the class lacks openURL too, that call only logs its own missing line; it does not come
    // back here.
    if (!callVoid(m) && !address.empty()) openURL(address);
}

}  // namespace

void openURL(const std::string& url) {
    callVoid(M::openURL, {url});
}

std::string getCurrentAppVersion() {
    // The temporary string lives until the whole expression ends, so the pointer stays valid while
    // callString copies it.
    return callString(M::getVersion, TVRBuildSettings::appVersion().c_str());
}

void showOrCloseAdMob(bool show) {
    callVoid(show ? M::setVisible : M::setGone);
}

void openRateUS() {
    openPage(M::rate, TVRBuildSettings::rateUrl());
}

void openMoreGame() {
    openPage(M::moreGame, TVRBuildSettings::moreGamesUrl());
}

void getGoodsItemNumber() {
    callVoid(M::getGoodsItemNumber);
}

void startCoinCar() {
    callVoid(M::startCoinCarAct);
}

int checkSupportIAB() {
    eng::NativeIntResult r =
        eng::callStaticInt(kPlatformClass, M::checkSupportIAB.name, M::checkSupportIAB.signature);
    if (!r.found()) {
        logMissing(M::checkSupportIAB);
        return -1;
    }
    return r.value;
}

void buyChips() {
    callVoid(M::buyChips);
}

std::string getUUID() {
    return url_encode(callString(M::getDeviceId, "DeviceIDNULL"));
}

std::string getPackageID() {
    // The suffix goes on the fallback as well: "packageIDNULL_android".
    return callString(M::getPackageId, "packageIDNULL") + "_android";
}

std::string getCountry() {
    return url_encode(callString(M::getCountry, "DeviceIDNULL"));
}

std::string getLanguage() {
    return url_encode(callString(M::getLanguage, "languagenull"));
}

std::string getBrand() {
    return url_encode(callString(M::getBrand, "brandNULL"));
}

std::string getOSVersion() {
    return callString(M::getOSVersion, "osversionNULL");
}

int checkIntent(bool* found) {
    eng::NativeIntResult r =
        eng::callStaticInt(kPlatformClass, M::checkIntent.name, M::checkIntent.signature);
    // Unlike the other calls, a missing method is not logged here. The caller must test found
    // before using the returned value; found may be null.
    if (found) *found = r.found();
    return r.value;
}

}  // namespace TVRPlatformBridge
