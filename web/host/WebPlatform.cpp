/*
 * Answers the game's platform calls from a table of lambdas filled once at construction. The
 * constructor settles the device id, language, country and user agent first, so later calls only
 * return stored strings. Page-opening calls all pass through one helper to the page's JavaScript.
 * A purchase returns to the game at once and is credited later from the browser's event loop,
 * through the native callbacks. The data folder must already be loaded when the object is built,
 * or a kept device id would look missing and be replaced.
 */
#include "WebPlatform.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <random>

#include "WebJs.h"
#include "WebStorage.h"
#include "engine/Log.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRPlatformMethods.h"

namespace web {

namespace {

// Accepts lowercase digits only, the form loadOrCreateDeviceId writes; an uppercase id counts as
// invalid and is replaced.
bool isHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The id kept in dataDir/device-id, made (from the browser's random source)
// when the file is missing or holds anything else.
std::string loadOrCreateDeviceId(const std::string& dataDir) {
    // Plain concatenation, so dataDir must end with a slash: "/data/" gives "/data/device-id".
    std::string path = dataDir + "device-id";
    char text[64] = {};
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        // Reads up to 63 bytes, more than an id holds, so that excess content shows: 32 digits and
        // a newline make 33 characters and are refused.
        size_t n = std::fread(text, 1, sizeof text - 1, f);
        std::fclose(f);
        std::string id(text, n);
        if (isHex32(id)) return id;
    }
    std::random_device random;
    std::string id;
    static const char* digits = "0123456789abcdef";
    // The low four bits pick one of 16 digits, so 32 rounds give 128 bits.
    for (int i = 0; i < 32; ++i) id += digits[random() & 15];
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(id.data(), 1, id.size(), f);
        std::fclose(f);
        // This write involves no rename, so the storage's frame-end check would not notice it. If
        // the file can't be opened, the id still serves this run.
        WebStorage::instance().saveNow();
    }
    return id;
}

struct Purchase {
    int order;
};

// Takes ownership of the Purchase and frees it once the order text is built. It uses no
// WebPlatform object, so it may run after the platform is gone.
void credit(void* arg) {
    auto* p = static_cast<Purchase*>(arg);
    std::string order = "SANDBOX-" + std::to_string(p->order);
    delete p;
    TVRNativeCallbacks::paySuccess(WebPlatform::kSandboxCoins, order,
                                   "sandbox_coins_" + std::to_string(WebPlatform::kSandboxCoins));
}

}  // namespace

WebPlatform::WebPlatform(const std::string& dataDir) : deviceId_(loadOrCreateDeviceId(dataDir)) {
    // "en-US" -> en, US
    char text[128] = {};
    tovrana_page_language(text, sizeof text);
    std::string lang = text;
    size_t dash = lang.find_first_of("-_");
    // Without a separator dash is npos and substr takes the whole text: "fr" gives fr with country
    // US, and an empty text ends as en, US.
    language_ = lang.substr(0, dash);
    country_ = dash == std::string::npos ? "US" : lang.substr(dash + 1);
    if (language_.empty()) language_ = "en";
    char agent[512] = {};
    tovrana_page_user_agent(agent, sizeof agent);
    osVersion_ = agent;
    registerMethods();
    // Installed only after registration, so no call meets a half-filled table.
    eng::NativeBridge::setInstance(&bridge_);
    eng::log("WEB: platform side ready (device %s, %s_%s)", deviceId_.c_str(), language_.c_str(),
             country_.c_str());
}

// Clears the pointer only while it is still this bridge, leaving one installed later in place.
WebPlatform::~WebPlatform() {
    if (eng::NativeBridge::instance() == &bridge_) eng::NativeBridge::setInstance(nullptr);
}

void WebPlatform::registerMethods() {
    namespace M = TVRPlatformMethods;
    const char* cls = TVRPlatformBridge::kPlatformClass;
    auto& b = bridge_;
    auto open = [](const std::string& url) { tovrana_page_open_url(url.c_str()); };
    b.registerVoid(cls, M::openURL.name, M::openURL.signature,
                   [open](const eng::NativeArgs& a) { open(a.at(0)); });
    b.registerString(cls, M::getVersion.name, M::getVersion.signature,
                     [](const eng::NativeArgs&) { return std::string("1.0"); });
    b.registerVoid(cls, M::setVisible.name, M::setVisible.signature, [](const eng::NativeArgs&) {});
    b.registerVoid(cls, M::setGone.name, M::setGone.signature, [](const eng::NativeArgs&) {});
    b.registerVoid(cls, M::rate.name, M::rate.signature,
                   [open](const eng::NativeArgs&) { open(TVRBuildSettings::rateUrl()); });
    b.registerVoid(cls, M::moreGame.name, M::moreGame.signature,
                   [open](const eng::NativeArgs&) { open(TVRBuildSettings::moreGamesUrl()); });
    // The count goes back through a callback made before this call returns, not as a result.
    b.registerVoid(cls, M::getGoodsItemNumber.name, M::getGoodsItemNumber.signature,
                   [](const eng::NativeArgs&) { TVRNativeCallbacks::goodsItemNumber(0); });
    auto buy = [this](const eng::NativeArgs&) {
        // The C callback carries one void pointer, hence the heap object. Both buying methods
        // share the counter, so orders run SANDBOX-1, SANDBOX-2 and start over with a new
        // WebPlatform.
        emscripten_async_call(credit, new Purchase{++purchases_}, 500);
    };
    b.registerVoid(cls, M::startCoinCarAct.name, M::startCoinCarAct.signature, buy);
    b.registerVoid(cls, M::buyChips.name, M::buyChips.signature, buy);
    b.registerInt(cls, M::checkSupportIAB.name, M::checkSupportIAB.signature,
                  [](const eng::NativeArgs&) { return 1; });
    b.registerString(cls, M::getDeviceId.name, M::getDeviceId.signature,
                     [this](const eng::NativeArgs&) { return deviceId_; });
    b.registerString(cls, M::getPackageId.name, M::getPackageId.signature,
                     [](const eng::NativeArgs&) { return std::string("com.quorbit.games.tovrana"); });
    b.registerString(cls, M::getCountry.name, M::getCountry.signature,
                     [this](const eng::NativeArgs&) { return country_; });
    b.registerString(cls, M::getLanguage.name, M::getLanguage.signature,
                     [this](const eng::NativeArgs&) { return language_; });
    b.registerString(cls, M::getBrand.name, M::getBrand.signature,
                     [](const eng::NativeArgs&) { return std::string("Browser"); });
    b.registerString(cls, M::getOSVersion.name, M::getOSVersion.signature,
                     [this](const eng::NativeArgs&) { return osVersion_; });
    b.registerInt(cls, M::checkIntent.name, M::checkIntent.signature,
                  [](const eng::NativeArgs&) { return 1; });
}

}  // namespace web
