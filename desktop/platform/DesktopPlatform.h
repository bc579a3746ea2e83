#pragma once
// The desktop's platform side: installs a native-call bridge answering every
// method of the game's platform class. Pages (rate, more games, the shop's
// page) are addresses from the settings, opened with the desktop's opener;
// the banner is a state the presenter draws as a strip while it is shown; the
// coin shop is a sandbox store; device facts come from the system.
// Construct and destroy on the main thread; calls may come from any thread.
#include <atomic>
#include <memory>
#include <string>

#include "desktop/platform/DeviceFacts.h"
#include "desktop/platform/SandboxStore.h"
#include "engine/NativeBridge.h"
#include "platform/TVRBuildSettings.h"

namespace desktop {

struct DesktopPlatformSettings {
    // The build's pages (TOVRANA_RATE_URL, TOVRANA_MORE_GAMES_URL).
    std::string rateUrl = TVRBuildSettings::rateUrl();
    std::string moreGamesUrl = TVRBuildSettings::moreGamesUrl();
    // Opened as the coin shop's page when not empty.
    std::string storeUrl;
    // Where the device id is kept; "" is the engine's writable directory.
    std::string dataDir;
    // The device id to report instead of the folder's (a recorded session's); "" none.
    std::string deviceId;
    std::string packageId = "com.quorbit.games.tovrana";
    std::string appVersion = TVRBuildSettings::appVersion();
    SandboxStore::Pack pack;
    // What getGoodsItemNumber reports.
    int goodsItemNumber = 0;
};

class DesktopPlatform {
public:
    // Fills a bridge and installs it as the process's bridge.
    explicit DesktopPlatform(const DesktopPlatformSettings& settings);
    // Uninstalls the bridge and cancels purchases still waiting.
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // The process's desktop platform side, or null.
    static DesktopPlatform* current();

    // The banner strip: shown until the game asks for it to go.
    bool bannerVisible() const { return banner_.load(); }
    // Height of the strip in design points (bottom of the screen).
    static constexpr float kBannerHeight = 50.0f;

    const DeviceFacts& deviceFacts() const { return facts_; }
    SandboxStore& store() { return *store_; }
    eng::RegistryNativeBridge& bridge() { return bridge_; }

private:
    void registerMethods();

    DesktopPlatformSettings settings_;
    DeviceFacts facts_;
    eng::RegistryNativeBridge bridge_;
    std::unique_ptr<SandboxStore> store_;
    std::atomic<bool> banner_{true};
};

}  // namespace desktop
