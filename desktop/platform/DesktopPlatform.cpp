/*
 * Answers the game's calls to its platform class on a desktop machine. The constructor reads the
 * device facts, creates the store, fills bridge_ with handlers and then installs it as the
 * process's bridge, so a native call ends in a small lambda here. Handlers reply from settings_
 * and facts_, flip the banner flag, open a page or start a store purchase. Destruction takes the
 * bridge away first and ends the store after that.
 */
#include "desktop/platform/DesktopPlatform.h"

#include "desktop/platform/UrlOpener.h"
#include "engine/Log.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRPlatformMethods.h"

namespace desktop {
namespace {
// The platform side constructed last, not owned; null again once that object is destroyed.
DesktopPlatform* g_current = nullptr;
}  // namespace

// Reading the facts can create the device-id file, so constructing this may write to the data
// folder.
DesktopPlatform::DesktopPlatform(const DesktopPlatformSettings& settings)
    : settings_(settings),
      facts_(readDeviceFacts(settings.dataDir, settings.deviceId)),
      store_(std::make_unique<SandboxStore>(settings.pack)) {
    // Filled before it is installed, so a caller on another thread does not meet a half-filled
    // table.
    registerMethods();
    eng::NativeBridge::setInstance(&bridge_);
    g_current = this;
    eng::log("DESKTOP: platform side ready (device %s, %s_%s)", facts_.deviceId.c_str(),
             facts_.language.c_str(), facts_.country.c_str());
}

DesktopPlatform::~DesktopPlatform() {
    // Cleared just when it still points here: destroying an older object must not uninstall a
    // newer one's bridge.
    if (eng::NativeBridge::instance() == &bridge_) eng::NativeBridge::setInstance(nullptr);
    if (g_current == this) g_current = nullptr;
    // Ends the store once new calls no longer reach buy() through the installed bridge, and while
    // the other members still exist.
    store_.reset();
}

DesktopPlatform* DesktopPlatform::current() {
    return g_current;
}

// Most handlers capture this. That holds because bridge_ is a member and the class cannot be
// copied, so the pointer stays valid as long as the table does.
void DesktopPlatform::registerMethods() {
    namespace M = TVRPlatformMethods;
    const char* cls = TVRPlatformBridge::kPlatformClass;
    auto& b = bridge_;
    b.registerVoid(cls, M::openURL.name, M::openURL.signature,
                   [](const eng::NativeArgs& a) { openUrl(a.at(0)); });
    b.registerString(cls, M::getVersion.name, M::getVersion.signature,
                     [this](const eng::NativeArgs&) { return settings_.appVersion; });
    b.registerVoid(cls, M::setVisible.name, M::setVisible.signature,
                   [this](const eng::NativeArgs&) { banner_ = true; });
    b.registerVoid(cls, M::setGone.name, M::setGone.signature,
                   [this](const eng::NativeArgs&) { banner_ = false; });
    b.registerVoid(cls, M::rate.name, M::rate.signature,
                   [this](const eng::NativeArgs&) { openUrl(settings_.rateUrl); });
    b.registerVoid(cls, M::moreGame.name, M::moreGame.signature,
                   [this](const eng::NativeArgs&) { openUrl(settings_.moreGamesUrl); });
    // The number is not a return value: it goes back through the game's callback, before this
    // native call returns.
    b.registerVoid(
        cls, M::getGoodsItemNumber.name, M::getGoodsItemNumber.signature,
        [this](const eng::NativeArgs&) { TVRNativeCallbacks::goodsItemNumber(settings_.goodsItemNumber); });
    b.registerVoid(cls, M::startCoinCarAct.name, M::startCoinCarAct.signature,
                   [this](const eng::NativeArgs&) {
                       // With an empty storeUrl, the default, no page opens; the purchase starts
                       // either way.
                       if (!settings_.storeUrl.empty()) openUrl(settings_.storeUrl);
                       store_->buy();
                   });
    b.registerInt(cls, M::checkSupportIAB.name, M::checkSupportIAB.signature,
                  [](const eng::NativeArgs&) { return 1; });
    b.registerVoid(cls, M::buyChips.name, M::buyChips.signature,
                   [this](const eng::NativeArgs&) { store_->buy(); });
    b.registerString(cls, M::getDeviceId.name, M::getDeviceId.signature,
                     [this](const eng::NativeArgs&) { return facts_.deviceId; });
    b.registerString(cls, M::getPackageId.name, M::getPackageId.signature,
                     [this](const eng::NativeArgs&) { return settings_.packageId; });
    // Country and language were read at construction, so a later change of the environment does
    // not show.
    b.registerString(cls, M::getCountry.name, M::getCountry.signature,
                     [this](const eng::NativeArgs&) { return facts_.country; });
    b.registerString(cls, M::getLanguage.name, M::getLanguage.signature,
                     [this](const eng::NativeArgs&) { return facts_.language; });
    b.registerString(cls, M::getBrand.name, M::getBrand.signature,
                     [this](const eng::NativeArgs&) { return facts_.brand; });
    b.registerString(cls, M::getOSVersion.name, M::getOSVersion.signature,
                     [this](const eng::NativeArgs&) { return facts_.osVersion; });
    b.registerInt(cls, M::checkIntent.name, M::checkIntent.signature,
                  [](const eng::NativeArgs&) { return 1; });
}

}  // namespace desktop
