#include "platform/TVRPlatformBridge.h"

#include "engine/Log.h"
#include "engine/NativeBridge.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRUrlEncode.h"

namespace TVRPlatformBridge {

const char* const kPlatformClass = "com/quorbit/games/tovrana/Tovrana";

namespace {

const char kVoidSig[] = "()V";
const char kIntSig[] = "()I";
const char kStringSig[] = "()Ljava/lang/String;";

void logMissing(const char* method, const char* signature) {
    eng::log("PLATFORM: no platform method %s%s (fallback used)", method, signature);
}

// False (logged) when the platform class has no such method.
bool callVoid(const char* method, const char* signature = kVoidSig, const eng::NativeArgs& args = {}) {
    if (eng::callStaticVoid(kPlatformClass, method, signature, args) != eng::NativeCallStatus::Ok) {
        logMissing(method, signature);
        return false;
    }
    return true;
}

// A platform class without its own call for a page opens the build's address
// of it instead (TVRBuildSettings), when the build has one.
void openPage(const char* method, const std::string& address) {
    if (!callVoid(method) && !address.empty()) openURL(address);
}

std::string callString(const char* method, const char* fallback) {
    eng::NativeStringResult r = eng::callStaticString(kPlatformClass, method, kStringSig);
    if (!r.found()) {
        logMissing(method, kStringSig);
        return fallback;
    }
    return r.value;
}

}  // namespace

void openURL(const std::string& url) {
    callVoid("openURL", "(Ljava/lang/String;)V", {url});
}

std::string getCurrentAppVersion() {
    return callString("getVersion", "1.0");
}

void showOrCloseAdMob(bool show) {
    callVoid(show ? "setVisible" : "setGone");
}

void openRateUS() {
    openPage("rate", TVRBuildSettings::rateUrl());
}

void openMoreGame() {
    openPage("moreGame", TVRBuildSettings::moreGamesUrl());
}

void getGoodsItemNumber() {
    callVoid("getGoodsItemNumber");
}

void startCoinCar() {
    callVoid("startCoinCarAct");
}

int checkSupportIAB() {
    eng::NativeIntResult r = eng::callStaticInt(kPlatformClass, "checkSupportIAB", kIntSig);
    if (!r.found()) {
        logMissing("checkSupportIAB", kIntSig);
        return -1;
    }
    return r.value;
}

void buyChips() {
    callVoid("buyChips");
}

std::string getUUID() {
    return url_encode(callString("getDeviceId", "DeviceIDNULL"));
}

std::string getPackageID() {
    return callString("getPackageId", "packageIDNULL") + "_android";
}

std::string getCountry() {
    return url_encode(callString("getCountry", "DeviceIDNULL"));
}

std::string getLanguage() {
    return url_encode(callString("getLanguage", "languagenull"));
}

std::string getBrand() {
    return url_encode(callString("getBrand", "brandNULL"));
}

std::string getOSVersion() {
    return callString("getOSVersion", "osversionNULL");
}

int checkIntent(bool* found) {
    eng::NativeIntResult r = eng::callStaticInt(kPlatformClass, "checkIntent", kIntSig);
    if (found) *found = r.found();
    return r.value;
}

}  // namespace TVRPlatformBridge
