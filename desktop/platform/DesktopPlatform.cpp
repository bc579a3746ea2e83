#include "desktop/platform/DesktopPlatform.h"

#include "desktop/platform/UrlOpener.h"
#include "engine/Log.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"

namespace desktop {
namespace {
DesktopPlatform* g_current = nullptr;
const char kVoid[] = "()V";
const char kInt[] = "()I";
const char kString[] = "()Ljava/lang/String;";
}  // namespace

DesktopPlatform::DesktopPlatform(const DesktopPlatformSettings& settings)
    : settings_(settings),
      facts_(readDeviceFacts(settings.dataDir)),
      store_(std::make_unique<SandboxStore>(settings.pack)) {
    registerMethods();
    eng::NativeBridge::setInstance(&bridge_);
    g_current = this;
    eng::log("DESKTOP: platform side ready (device %s, %s_%s)", facts_.deviceId.c_str(),
             facts_.language.c_str(), facts_.country.c_str());
}

DesktopPlatform::~DesktopPlatform() {
    if (eng::NativeBridge::instance() == &bridge_) eng::NativeBridge::setInstance(nullptr);
    if (g_current == this) g_current = nullptr;
    store_.reset();
}

DesktopPlatform* DesktopPlatform::current() {
    return g_current;
}

void DesktopPlatform::registerMethods() {
    const char* cls = TVRPlatformBridge::kPlatformClass;
    auto& b = bridge_;
    b.registerVoid(cls, "openURL", "(Ljava/lang/String;)V",
                   [](const eng::NativeArgs& a) { openUrl(a.at(0)); });
    b.registerString(cls, "getVersion", kString,
                     [this](const eng::NativeArgs&) { return settings_.appVersion; });
    b.registerVoid(cls, "setVisible", kVoid, [this](const eng::NativeArgs&) { banner_ = true; });
    b.registerVoid(cls, "setGone", kVoid, [this](const eng::NativeArgs&) { banner_ = false; });
    b.registerVoid(cls, "rate", kVoid, [this](const eng::NativeArgs&) { openUrl(settings_.rateUrl); });
    b.registerVoid(cls, "moreGame", kVoid,
                   [this](const eng::NativeArgs&) { openUrl(settings_.moreGamesUrl); });
    b.registerVoid(cls, "getGoodsItemNumber", kVoid, [this](const eng::NativeArgs&) {
        TVRNativeCallbacks::goodsItemNumber(settings_.goodsItemNumber);
    });
    b.registerVoid(cls, "startCoinCarAct", kVoid, [this](const eng::NativeArgs&) {
        if (!settings_.storeUrl.empty()) openUrl(settings_.storeUrl);
        store_->buy();
    });
    b.registerInt(cls, "checkSupportIAB", kInt, [](const eng::NativeArgs&) { return 1; });
    b.registerVoid(cls, "buyChips", kVoid, [this](const eng::NativeArgs&) { store_->buy(); });
    b.registerString(cls, "getDeviceId", kString, [this](const eng::NativeArgs&) { return facts_.deviceId; });
    b.registerString(cls, "getPackageId", kString,
                     [this](const eng::NativeArgs&) { return settings_.packageId; });
    b.registerString(cls, "getCountry", kString, [this](const eng::NativeArgs&) { return facts_.country; });
    b.registerString(cls, "getLanguage", kString, [this](const eng::NativeArgs&) { return facts_.language; });
    b.registerString(cls, "getBrand", kString, [this](const eng::NativeArgs&) { return facts_.brand; });
    b.registerString(cls, "getOSVersion", kString,
                     [this](const eng::NativeArgs&) { return facts_.osVersion; });
    b.registerInt(cls, "checkIntent", kInt, [](const eng::NativeArgs&) { return 1; });
}

}  // namespace desktop
