/*
 * Runs the application's life cycle and holds the objects shared by its screens. The constructor
 * builds the configuration, sound and player record, registers the platform callbacks and runs the
 * legacy migration; applicationDidFinishLaunching then attaches the record's batched saving, seeds
 * a first run and starts the splash scene. Going to the background saves before it pauses, and
 * returning resumes what was paused. A payment goes from the platform callback to onPaySuccess,
 * which credits the record, saves it and reports the event. Many other methods only forward to the
 * platform bridge, the tracker or the migration.
 */
#include "app/GameApp.h"

#include <climits>

#include "app/TVRSound.h"
#include "app/TVRSplashLayer.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "platform/NetStates.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRTrackQuery.h"
#include "platform/TVRTracker.h"
#include "platform/TVRUrlEncode.h"
#include "rules/DesignSize.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"
#include "store/TVRLegacyMigration.h"

namespace {
// Written to three values of the record at the first launch, so they start out equal.
constexpr int kFirstRunCoins = 800;
constexpr int kFirstBonusDelay = 60;
}  // namespace

GameApp::GameApp() {
    adVisible = true;
    isMusicOn = true;
    isShakeOn = true;
    isBrokeAutoAddCoin = false;

    config = eng::adopt(new TVRConfig());
    sound = eng::adopt(new TVRSound());
    APPID = eng::adopt(new eng::String(TVRBuildSettings::appId()));
    // The data-file manager is built on first use and reads the archive
    // password and the app version from here.
    GameDataSettings data;
    data.appId = APPID->str();
    data.appVersion = getCurrentAppVersion();
    // Comes before the record object is made and the migration runs, so neither can cause the
    // manager to be built without its settings.
    GameDataMananger::configure(data);
    gameStates = eng::adopt(new TVRGameStates());
    netStates = eng::adopt(new NetStates());

    TVRNativeCallbacks::Receiver receiver;
    receiver.paySuccess = [this](int coins, const std::string& orderId, const std::string& goodsId) {
        onPaySuccess(coins, orderId, goodsId);
    };
    receiver.goodsItemNumber = [this](int number) { onGoodsItemNumber(number); };
    // The lambdas hold this, so the receiver must not outlive the object; the destructor replaces
    // it.
    TVRNativeCallbacks::setReceiver(receiver);

    copyDateFromStoredSettings();

    PlayType = LEVEL_CLASSIC;
    BuyReturnSign = 0;
    GoodsItemNumber = 0;
}

GameApp::~GameApp() {
    // Done first, so that a late platform callback finds an empty receiver and not a lambda
    // pointing at a destroyed object.
    TVRNativeCallbacks::setReceiver({});
    // Quitting: what the last frame changed is saved before anything goes.
    recordWrites_.detach();
}

namespace {
// Initialised with a constant, so it is ready before any start-up code runs and may be set from
// another file's static initialiser. There is one slot: a later call replaces the earlier step.
GameApp::LaunchStep firstLaunchStep = nullptr;
}  // namespace

void GameApp::setFirstLaunchStep(LaunchStep step) {
    firstLaunchStep = step;
}

// Null also when the running application is not a GameApp, so callers must check the result.
GameApp* GameApp::sharedGameApp() {
    return dynamic_cast<GameApp*>(eng::Application::getInstance());
}

bool GameApp::applicationDidFinishLaunching() {
    // Attached before the first record change below, so the many setters of a launch are gathered
    // and not written one by one.
    recordWrites_.attach();
    eng::Director& director = eng::Director::instance();
    // A view created before the launch is kept.
    if (!eng::Application::hasView()) eng::Application::createView("tovrana");
    director.setDesignResolution(eng::Size(rules::kDesignWidth, rules::kDesignHeight),
                                 eng::ResolutionPolicy::ExactFit);
    // The sheets' PVR textures carry premultiplied alpha.
    eng::Texture2D::setPvrImagesHavePremultipliedAlpha(true);

    // A spin cut off before it settled is paid before anything else.
    if (firstLaunchStep) firstLaunchStep(*this);

    if (gameStates->getIsMusic()) playBackgroundSound();

    // Must be tested before the count is raised below; afterwards it is at least 1 and a first run
    // could no longer be told apart.
    if (gameStates->getRunCount() == 0) {
        // The stored time lies ahead of the clock: a first launch at second 1000 stores 1060.
        gameStates->setLastBonusTime(eng::Clock::nowSeconds() + kFirstBonusDelay);
        gameStates->setCurrentCoinToday(kFirstRunCoins);
        gameStates->setCurrentCoinHistory(kFirstRunCoins);
        gameStates->setHeightScores(kFirstRunCoins);
    }
    gameStates->setRunCount(gameStates->getRunCount() + 1);
    gameStates->setFirstEnterMain(true);

    // Stores every machine's award count, so all four keys are in the file.
    gameStates->setClassicAward(gameStates->getClassicAward());
    gameStates->setFruitAward(gameStates->getFruitAward());
    gameStates->setAnimalAward(gameStates->getAnimalAward());
    gameStates->setPiratesAward(gameStates->getPiratesAward());

    // The statistics day starts at the roll-over itself, not at midnight.
    gameStates->rollStatsDay(eng::Clock::nowSeconds());

    director.setAnimationInterval(1.0 / 60);
    // The launch step, the first-run values and the day roll-over are all done by now, so the
    // first scene is built on a settled record.
    director.runWithScene(TVRSplashLayer::scene());

    requestTrackInfo("Login", TVRTrackQuery::loginEvent(getPlayerLevel()));

    gameStates->unlockByLevel(gameStates->getLevel());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    // The system may end the app while it is away, without another frame:
    // take what a screen would save on leaving, then write the record.
    if (backgroundSaver_) backgroundSaver_();
    // Must follow the saver, whose changes it writes. It cannot wait for the per-frame save,
    // because the director is paused next.
    gameStates->saveNow();
    eng::Director::instance().pause();
    eng::AudioEngine::instance().pauseMusic();
    eng::AudioEngine::instance().pauseAllEffects();
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::instance().resume();
    eng::AudioEngine::instance().resumeMusic();
    eng::AudioEngine::instance().resumeAllEffects();
    // The resume above does not look at the player's music setting, so music that is switched off
    // there is stopped again here.
    if (!gameStates->getIsMusic()) stopBackgroundSound();
}

// There is one slot, so a new saver replaces the previous one whoever set it. owner is only
// compared, never dereferenced. The saver may run at any later move to the background, so what it
// captures must stay alive until it is cleared or replaced.
void GameApp::setBackgroundSaver(const void* owner, std::function<void()> save) {
    backgroundSaverOwner_ = owner;
    backgroundSaver_ = std::move(save);
}

void GameApp::clearBackgroundSaver(const void* owner) {
    // A screen may leave after its successor has registered. If A registers, then B, and A clears
    // last, the owner is B and B's saver must stay.
    if (owner != backgroundSaverOwner_) return;
    backgroundSaverOwner_ = nullptr;
    backgroundSaver_ = nullptr;
}

bool GameApp::initInstance() {
    return true;
}

void GameApp::setAPPID(eng::String* id) {
    // Replaces the handle only; the data-file settings given in the constructor are not configured
    // again with the new id.
    APPID = id;
}

void GameApp::recommendLayerLoadSucessed(eng::Node*) {}

void GameApp::playBackgroundSound() {
    sound->playSoundGameBackground();
}

void GameApp::pauseBackgroundSound() {
    sound->pauseSoundGameBackground();
}

void GameApp::stopBackgroundSound() {
    sound->stopSoundGameBackground();
}

int GameApp::getPlayerLevel() {
    return gameStates->getLevel();
}

void GameApp::copyDateFromStoredSettings() {
    TVRLegacyMigration::copyDateFromStoredSettings();
}

int GameApp::findGamaDataFile(const std::string& dir) {
    return TVRLegacyMigration::findGamaDataFile(dir);
}

void GameApp::requestTrackInfo(const std::string& event, const std::string& query) {
    TVRTracker::requestTrackInfo(event, query);
}

void GameApp::onHttpRequestCompleted(eng::HttpClient*, const eng::HttpResponse& response) {
    TVRTracker::onHttpRequestCompleted(response);
}

std::string GameApp::url_encode(const std::string& text) {
    // The leading :: picks the free function. Without it the method would call itself without end.
    return ::url_encode(text);
}

void GameApp::openURL(const std::string& url) {
    TVRPlatformBridge::openURL(url);
}

std::string GameApp::getCurrentAppVersion() {
    return TVRPlatformBridge::getCurrentAppVersion();
}

void GameApp::showOrCloseAdMob(bool show, eng::Vec2) {
    TVRPlatformBridge::showOrCloseAdMob(show);
    // Records what was asked for, not what the platform side managed to show.
    adVisible = show;
}

void GameApp::setAdmobEnableTouch(bool) {}

void GameApp::openRateUS() {
    TVRPlatformBridge::openRateUS();
}

void GameApp::openMoreGame() {
    TVRPlatformBridge::openMoreGame();
}

void GameApp::setRecommendLayerDisplay(bool, eng::Node*) {}

void GameApp::setRecommendLayerTouchEnable(bool) {}

std::string GameApp::getAppImageSavePath() {
    return eng::FileUtils::instance().getWritablePath();
}

eng::Array* GameApp::getInstalledAppList() {
    return nullptr;
}

void GameApp::getGoodsItemNumber() {
    // Returns no number itself: GoodsItemNumber is written by onGoodsItemNumber when the platform
    // calls back, and holds its earlier value until then.
    TVRPlatformBridge::getGoodsItemNumber();
}

void GameApp::startCoinCar() {
    TVRPlatformBridge::startCoinCar();
}

int GameApp::checkSupportIAB() {
    return TVRPlatformBridge::checkSupportIAB();
}

void GameApp::buyChips() {
    TVRPlatformBridge::buyChips();
}

void GameApp::openOfferWall() {}

std::string GameApp::getUUID() {
    return TVRPlatformBridge::getUUID();
}

std::string GameApp::getPackageID() {
    return TVRPlatformBridge::getPackageID();
}

std::string GameApp::getCountry() {
    return TVRPlatformBridge::getCountry();
}

std::string GameApp::getLanguage() {
    return TVRPlatformBridge::getLanguage();
}

std::string GameApp::getBrand() {
    return TVRPlatformBridge::getBrand();
}

std::string GameApp::getOSVersion() {
    return TVRPlatformBridge::getOSVersion();
}

void GameApp::onPaySuccess(int coins, const std::string& orderId, const std::string& goodsId) {
    // A negative amount credits nothing, but the save, the sign and the event below still happen.
    int credited = coins > 0 ? coins : 0;
    // The test subtracts so that it cannot overflow itself. With a balance of 2147483000 and 1000
    // credited, INT_MAX - 1000 is 2147482647, which is below the balance, so the result stops at
    // INT_MAX.
    int balance = gameStates->getCurrentCoinToday();
    // A huge pack must not wrap the balance round to a negative number.
    int after = balance > INT_MAX - credited ? INT_MAX : balance + credited;
    gameStates->setCurrentCoinToday(after);
    // Paid coins are on disk before anything else can happen.
    gameStates->saveNow();
    BuyReturnSign = 1;
    // Reports the clamped amount and the balance read back from the record, so the event matches
    // what was stored and not the raw argument.
    requestTrackInfo("Pay", TVRTrackQuery::payEvent(orderId, goodsId, credited,
                                                    gameStates->getCurrentCoinToday(), getPlayerLevel()));
}

void GameApp::onGoodsItemNumber(int number) {
    GoodsItemNumber = number;
}
