// The game in the desktop program: the application object (with the desktop
// platform side installed before it and removed after it), the tracking
// address from --track-url over the build's, the script commands standing
// for the platform side's two callbacks, "tap-item", which taps a named
// screen position of the game's own layout table, and "record-trace", which
// appends every state of the player record that reaches the disk to a file
// (the kill tests compare a killed run's record with them).
#include "desktop/game/GameRegistration.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/GameApp.h"
#include "app/TVRResourceManager.h"
#include "app/TVRStartUp.h"
#include "desktop/game/ScreenStateDump.h"
#include "desktop/host/HostHooks.h"
#include "desktop/host/HostSettings.h"
#include "desktop/platform/BannerStrip.h"
#include "desktop/platform/DesktopPlatform.h"
#include "desktop/script/SceneDump.h"
#include "desktop/script/ScriptArgs.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRTracker.h"
#include "play/TVRPlayScene.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace {

// The GameApp the desktop runs: it owns the platform side, which must be
// there before the GameApp is built (the data file's version comes from it)
// and goes only after the GameApp's own objects are released.
class DesktopGameApp : public GameApp {
public:
    // drawBanner: show the banner ad's stand-in strip while the game shows the banner.
    DesktopGameApp(std::unique_ptr<desktop::DesktopPlatform> platform, bool drawBanner)
        : platform_(std::move(platform)) {
        if (!drawBanner) return;
        banner_ = eng::adopt(new desktop::BannerStrip([this] { return platform_->bannerVisible(); }));
        banner_->attach();
    }
    ~DesktopGameApp() override {
        if (banner_) banner_->detach();
        platform_.reset();
    }

private:
    std::unique_ptr<desktop::DesktopPlatform> platform_;
    eng::RefPtr<desktop::BannerStrip> banner_;
};

std::string env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Page addresses and the sandbox pack come from the environment:
// TOVRANA_RATE_URL, TOVRANA_MORE_GAMES_URL, TOVRANA_STORE_URL,
// TOVRANA_COIN_PACK ("COINS" or "COINS:GOODS_ID").
desktop::DesktopPlatformSettings platformSettings(const desktop::HostSettings& host) {
    desktop::DesktopPlatformSettings s;
    s.dataDir = host.dataDir;
    s.deviceId = host.deviceId;
    s.rateUrl = env("TOVRANA_RATE_URL", s.rateUrl);
    s.moreGamesUrl = env("TOVRANA_MORE_GAMES_URL", s.moreGamesUrl);
    s.storeUrl = env("TOVRANA_STORE_URL", s.storeUrl);
    std::string pack = env("TOVRANA_COIN_PACK", "");
    if (!pack.empty()) {
        size_t colon = pack.find(':');
        int64_t coins = 0;
        if (desktop::parseInteger(pack.substr(0, colon), coins) && coins > 0 && coins <= INT_MAX) {
            s.pack.coins = static_cast<int>(coins);
            s.pack.goodsId = colon == std::string::npos ? "sandbox_coins_" + std::to_string(coins)
                                                        : pack.substr(colon + 1);
        } else {
            eng::log("DESKTOP: TOVRANA_COIN_PACK \"%s\" is not COINS[:GOODS_ID]; using %d coins",
                     pack.c_str(), s.pack.coins);
        }
    }
    // Headless runs go as fast as they can: the sandbox answers at once there,
    // and so it does in a recorded session, whose replay runs headless (the
    // purchase then follows the recorded tap on the shop's button the same way).
    s.pack.delaySeconds = host.headless || !host.record.empty() ? 0.0 : 1.0;
    return s;
}

std::string checkInt(const std::string& text, const char* what) {
    int64_t v = 0;
    if (!desktop::parseInteger(text, v) || v < INT_MIN || v > INT_MAX)
        return "\"" + text + "\" is no " + what;
    return "";
}

// Runs fn on a thread of its own, as a platform side would, and waits for it.
template <class Fn>
void fromAnotherThread(Fn fn) {
    std::thread t(fn);
    t.join();
}

}  // namespace

void desktop::registerGame() {
    desktop::setNodeStateWriter(desktop::screenStateJson);
    desktop::setAppFactory([]() -> std::unique_ptr<eng::Application> {
        const desktop::HostSettings& host = desktop::HostSettings::current();
        auto platform = std::make_unique<desktop::DesktopPlatform>(platformSettings(host));
        if (host.hasTrackUrl) TVRTracker::setBaseAddress(host.trackUrl);
        return std::unique_ptr<eng::Application>(TVRStartUp(
            [&platform, &host] { return new DesktopGameApp(std::move(platform), host.adBanner); }));
    });

    desktop::addScriptCommand({"purchase", "COINS ORDER GOODS",
                               [](const desktop::ScriptArgs& a) {
                                   std::string why = desktop::expectCount(a, 3, "COINS ORDER GOODS");
                                   return why.empty() ? checkInt(a[0], "coin count") : why;
                               },
                               [](desktop::ScriptHost&, const desktop::ScriptArgs& a) {
                                   int coins = std::atoi(a[0].c_str());
                                   std::string order = a[1], goods = a[2];
                                   fromAnotherThread(
                                       [&] { TVRNativeCallbacks::paySuccess(coins, order, goods); });
                                   // The credit lands on the main thread at the next frame.
                                   desktop::CommandResult r;
                                   r.frames = 1;
                                   return r;
                               }});
    // record KEY VALUE: one player-record value, as text (numbers and flags read back as the record reads
    // them).
    desktop::addScriptCommand(
        {"record", "KEY VALUE",
         [](const desktop::ScriptArgs& a) { return desktop::expectCount(a, 2, "KEY VALUE"); },
         [](desktop::ScriptHost&, const desktop::ScriptArgs& a) {
             GameApp* app = GameApp::sharedGameApp();
             if (!app || !app->gameStates) return desktop::CommandResult::fail("no player record yet");
             app->gameStates->saveCurrentGameStates(a[0], a[1]);
             return desktop::CommandResult::ok();
         }});
    // machine LEVEL: opens machine 2-5 as the selection screen does (takes effect next frame).
    desktop::addScriptCommand({"machine", "LEVEL",
                               [](const desktop::ScriptArgs& a) {
                                   std::string why = desktop::expectCount(a, 1, "LEVEL");
                                   if (!why.empty()) return why;
                                   int64_t v = 0;
                                   if (!desktop::parseInteger(a[0], v) || v < 2 || v > 5)
                                       return "\"" + a[0] + "\" is no machine (2-5)";
                                   return std::string();
                               },
                               [](desktop::ScriptHost&, const desktop::ScriptArgs& a) {
                                   GameApp* app = GameApp::sharedGameApp();
                                   if (!app) return desktop::CommandResult::fail("no application");
                                   const int level = std::atoi(a[0].c_str());
                                   // As the selection screen: a machine that cannot be played does
                                   // not open (its list's fault was logged at start).
                                   if (app->config && !app->config->unplayableReason(level).empty()) {
                                       eng::log("SCRIPT: machine %d cannot be played; not opened", level);
                                       return desktop::CommandResult::ok();
                                   }
                                   app->setPlayType(static_cast<Level_Index>(std::atoi(a[0].c_str())));
                                   eng::Director::instance().replaceScene(TVRPlayScene::scene());
                                   desktop::CommandResult r;
                                   r.frames = 1;
                                   return r;
                               }});
    desktop::addScriptCommand({"goods", "N",
                               [](const desktop::ScriptArgs& a) {
                                   std::string why = desktop::expectCount(a, 1, "N");
                                   return why.empty() ? checkInt(a[0], "number") : why;
                               },
                               [](desktop::ScriptHost&, const desktop::ScriptArgs& a) {
                                   int n = std::atoi(a[0].c_str());
                                   fromAnotherThread([n] { TVRNativeCallbacks::goodsItemNumber(n); });
                                   desktop::CommandResult r;
                                   r.frames = 1;
                                   return r;
                               }});
    desktop::addScriptCommand(
        {"record-trace", "FILE",
         [](const desktop::ScriptArgs& a) { return desktop::expectCount(a, 1, "FILE"); },
         [](desktop::ScriptHost& host, const desktop::ScriptArgs& a) {
             // Each record state once, in the order they reach the disk, each
             // followed by a line holding only the record separator (0x1E).
             std::string path = host.outputPath(a[0]);
             size_t slash = path.rfind('/');
             if (slash != std::string::npos && slash > 0)
                 eng::FileUtils::createDirectories(path.substr(0, slash));
             auto last = std::make_shared<std::string>();
             GameDataMananger* store = GameDataMananger::sharedGameDataMananger();
             GameDataOperate* doc = store->document();
             auto append = [path, last, doc](const std::string&, bool ok) {
                 if (!ok) return;
                 std::string text = doc->printedDocument();
                 if (text == *last) return;
                 *last = text;
                 if (FILE* f = std::fopen(path.c_str(), "ab")) {
                     std::fwrite(text.data(), 1, text.size(), f);
                     std::fputs("\n\x1e\n", f);
                     std::fclose(f);
                 }
             };
             // What the launch saved already, when nothing waits to be saved.
             if (!store->hasPendingChanges() && store->saveCount() > 0) append("", true);
             doc->setWriteObserver(append);
             return desktop::CommandResult::ok();
         }});
    desktop::addScriptCommand(
        {"tap-item", "NAME", [](const desktop::ScriptArgs& a) { return desktop::expectCount(a, 1, "NAME"); },
         [](desktop::ScriptHost&, const desktop::ScriptArgs& a) {
             eng::Vec2 p;
             if (!TVRResourceManager::defaultResourceManager()->findItemPosition(a[0], p))
                 return desktop::CommandResult::fail("no item position \"" + a[0] +
                                                     "\" in gameitemposition.plist");
             // The mouse's touch id, as the built-in "tap" uses.
             eng::Director::instance().getEventDispatcher().injectTap(0, p);
             return desktop::CommandResult::ok();
         }});
}
