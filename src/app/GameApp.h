#pragma once
// The one application object of the process. It owns what every screen
// reaches through it (configuration, sound cues, the player record, the
// connectivity state), holds a few process-wide values and flags, and wraps
// the platform side's calls, usage tracking and the legacy migration.
// Screens get it with GameApp::sharedGameApp(). Main thread only; the
// platform side's two callbacks are queued to the main thread before they
// reach onPaySuccess / onGoodsItemNumber.
#include <functional>
#include <string>

#include "app/TVRRecordWrites.h"
#include "engine/Application.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Value.h"
#include "rules/TVRConfig.h"

class TVRSound;
class TVRGameStates;
class NetStates;
namespace eng {
class Array;
class Node;
class HttpClient;
struct HttpResponse;
}  // namespace eng

class GameApp : public eng::Application {
public:
    // Builds config, sound, the application id, the player record (no file
    // access yet) and the connectivity state, then runs the legacy migration.
    GameApp();
    ~GameApp() override;

    // The shared application as a GameApp, or null when there is none.
    static GameApp* sharedGameApp();

    // What the launch runs first, before the record is read for anything else:
    // the start-up hook sets the settlement of a spin cut off mid-reel, which
    // only the machine screen's code knows. Null runs nothing.
    using LaunchStep = void (*)(GameApp&);
    static void setFirstLaunchStep(LaunchStep step);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    virtual bool initInstance();
    virtual bool getisMusicOn() { return isMusicOn; }
    virtual void setisMusicOn(bool on) { isMusicOn = on; }
    virtual bool getisShakeOn() { return isShakeOn; }
    virtual void setisShakeOn(bool on) { isShakeOn = on; }
    virtual bool getisBrokeAutoAddCoin() { return isBrokeAutoAddCoin; }
    virtual void setisBrokeAutoAddCoin(bool on) { isBrokeAutoAddCoin = on; }
    virtual Level_Index getPlayType() { return PlayType; }
    virtual void setPlayType(Level_Index type) { PlayType = type; }
    virtual eng::String* getAPPID() { return APPID.get(); }
    // Retains id, releases the old one.
    virtual void setAPPID(eng::String* id);
    virtual void recommendLayerLoadSucessed(eng::Node* node);

    // The game music (looping), as the player record's music flag allows.
    void playBackgroundSound();
    void pauseBackgroundSound();
    void stopBackgroundSound();
    int getPlayerLevel();
    // What must be saved when the app goes to the background (the machine
    // screen's restore point): one saver, set by the screen that has one and
    // cleared by the same owner when it leaves.
    void setBackgroundSaver(const void* owner, std::function<void()> save);
    void clearBackgroundSaver(const void* owner);

    // Legacy data migration.
    void copyDateFromStoredSettings();
    int findGamaDataFile(const std::string& dir);

    // Usage tracking: one fire-and-forget GET of the event; the reply is only logged.
    void requestTrackInfo(const std::string& event, const std::string& query);
    void onHttpRequestCompleted(eng::HttpClient* client, const eng::HttpResponse& response);
    std::string url_encode(const std::string& text);

    // The platform side (each with its fallback when the method is missing).
    void openURL(const std::string& url);
    std::string getCurrentAppVersion();
    // adVisible = show; the position is not used.
    void showOrCloseAdMob(bool show, eng::Vec2 position);
    void setAdmobEnableTouch(bool enable);
    void openRateUS();
    void openMoreGame();
    void setRecommendLayerDisplay(bool display, eng::Node* node);
    void setRecommendLayerTouchEnable(bool enable);
    std::string getAppImageSavePath();
    // Always null.
    eng::Array* getInstalledAppList();
    void getGoodsItemNumber();
    void startCoinCar();
    int checkSupportIAB();
    void buyChips();
    void openOfferWall();
    std::string getUUID();
    std::string getPackageID();
    std::string getCountry();
    std::string getLanguage();
    std::string getBrand();
    std::string getOSVersion();

    // What the platform side's callbacks do, on the main thread: credit
    // max(coins, 0) to the balance, set BuyReturnSign, send "Pay".
    void onPaySuccess(int coins, const std::string& orderId, const std::string& goodsId);
    void onGoodsItemNumber(int number);

    // Owned for the life of the application object (reference-counted
    // handles: a screen that keeps one past the application keeps it alive).
    eng::RefPtr<TVRConfig> config;
    eng::RefPtr<TVRSound> sound;
    eng::RefPtr<TVRGameStates> gameStates;
    bool isMusicOn = true;
    bool isShakeOn = true;
    bool isBrokeAutoAddCoin = false;
    Level_Index PlayType = LEVEL_CLASSIC;
    eng::RefPtr<eng::String> APPID;
    eng::RefPtr<NetStates> netStates;
    int BuyReturnSign = 0;
    int GoodsItemNumber = 0;
    bool adVisible = true;

private:
    // From launch on, the record is saved once per frame (and at once on a
    // scene change); before it, as during the migration, at every setter.
    TVRRecordWrites recordWrites_;
    const void* backgroundSaverOwner_ = nullptr;
    std::function<void()> backgroundSaver_;
};
