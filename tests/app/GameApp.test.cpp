#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>

#include "GameAppTestSupport.h"
#include "app/TVRSound.h"
#include "app/TVRSplashLayer.h"
#include "app/TVRStartUp.h"
#include "engine/AudioRecordingBackend.h"
#include "engine/Scene.h"
#include "engine/StoredSettings.h"
#include "platform/NetStates.h"
#include "platform/TVRBuildSettings.h"
#include "screens/TVRMainScene.h"

namespace {

using app_test::kLaunch;

class GameAppTest : public app_test::GameAppFixture {};

TEST_F(GameAppTest, ConstructionHoldsItsObjectsAndStartValues) {
    app_.reset(TVRStartUp());  // the library's start-up hook
    GameApp& app = *app_;
    EXPECT_TRUE(log_.contains("APP: start-up, creating the application object"));
    EXPECT_EQ(GameApp::sharedGameApp(), &app);
    EXPECT_NE(app.config, nullptr);
    EXPECT_NE(app.sound, nullptr);
    EXPECT_NE(app.gameStates, nullptr);
    EXPECT_NE(app.netStates, nullptr);
    EXPECT_EQ(std::string(app.getAPPID()->getCString()), TVRBuildSettings::appId());
    EXPECT_EQ(app.getPlayType(), LEVEL_CLASSIC);
    EXPECT_TRUE(app.getisMusicOn());
    EXPECT_TRUE(app.getisShakeOn());
    EXPECT_FALSE(app.getisBrokeAutoAddCoin());
    EXPECT_EQ(app.BuyReturnSign, 0);
    EXPECT_EQ(app.GoodsItemNumber, 0);
    EXPECT_TRUE(app.adVisible);
    EXPECT_TRUE(app.initInstance());
    // No migration ran and the record was not touched: no data file yet.
    EXPECT_EQ(app.findGamaDataFile(dir_->path()), 0);
    eng::String* id = eng::String::create("123");
    app.setAPPID(id);
    EXPECT_EQ(app.getAPPID(), id);

    // The application's objects are shared, not lent: one kept past the
    // application object stays whole, and nothing is released twice.
    eng::RefPtr<TVRConfig> config = app.config;
    eng::RefPtr<eng::String> appId = id;
    app_.reset();
    EXPECT_EQ(config->getdirectorWidth(), rules::kDesignWidth);
    EXPECT_STREQ(appId->getCString(), "123");
}

// A first run past 2038: its bonus time and day start keep their bits.
TEST_F(GameAppTest, FirstLaunchPast2038) {
    const int64_t at = int64_t(INT32_MAX) + 53;
    eng::Clock::setManualSeconds(at);
    TVRGameStates* s = launch().gameStates.get();
    EXPECT_EQ(s->getLastBonusTime(), at + 60);
    EXPECT_EQ(s->getcurPlayTime(), at);
}

TEST_F(GameAppTest, FirstLaunchOnACleanDataDirectory) {
    GameApp& app = launch();
    TVRGameStates* s = app.gameStates.get();
    EXPECT_EQ(s->getCurrentCoinToday(), 800);
    EXPECT_EQ(s->getCurrentCoinHistory(), 800);
    EXPECT_EQ(s->getHeightScores(), 800);
    EXPECT_EQ(s->getLastBonusTime(), kLaunch + 60);
    EXPECT_EQ(s->getRunCount(), 1);
    EXPECT_TRUE(s->getFirstEnterMain());
    EXPECT_EQ(s->getcurPlayTime(), kLaunch);  // the day starts now: no roll-over
    for (const char* key :
         {"ClassicAwardCount", "FruitAwardCount", "AnimalAwardCount", "PiratesAwardCount"}) {
        EXPECT_NE(data()->getIntegerForKey(key, -1), -1) << key << " was not stored";
    }
    for (int machine : {LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES}) EXPECT_FALSE(s->isLevelUnlock(machine));

    EXPECT_EQ(viewNames_, (std::vector<std::string>{"tovrana"}));
    eng::Director& d = eng::Director::instance();
    EXPECT_EQ(d.getDesignResolution(), eng::Size(480, 800));
    EXPECT_DOUBLE_EQ(d.getAnimationInterval(), 1.0 / 60);
    EXPECT_TRUE(log_.contains("TRACK: no tracking address set"));  // "Login" had nowhere to go

    // The music flag is on in a new record: the game music was started.
    EXPECT_TRUE(app.sound->isPlaySound());

    // The splash hides the banner and gives way to the home screen after 0.5 s.
    auto splashRuns = [&d] {
        eng::Scene* scene = d.getRunningScene();
        return scene && !scene->getChildren().empty() &&
               dynamic_cast<TVRSplashLayer*>(scene->getChildren().at(0)) != nullptr;
    };
    frames(1);
    EXPECT_TRUE(splashRuns());
    EXPECT_FALSE(app.adVisible);
    frames(28);  // 29 frames: just short of 0.5 s
    EXPECT_TRUE(splashRuns());
    frames(4);
    ASSERT_NE(d.getRunningScene(), nullptr);
    EXPECT_NE(d.getRunningScene()->getChildByName("TVRMainScene"), nullptr);

    // The second launch adds a run and grants nothing again; with the music
    // switched off it starts silent.
    s->setCurrentCoinToday(120);
    s->setIsMusic(false);
    quit();
    GameApp& again = launch();
    EXPECT_EQ(again.gameStates->getRunCount(), 3);  // two launches and the home screen's build
    EXPECT_EQ(again.gameStates->getCurrentCoinToday(), 120);
    EXPECT_FALSE(again.sound->isPlaySound());
}

TEST_F(GameAppTest, AnOlderVersionsSettingsAreCarriedOverWhenTheAppIsBuilt) {
    eng::StoredSettings& old = eng::StoredSettings::instance();
    old.setInt("level_current", 4);
    old.setInt("RunCount", 7);
    old.setInt("coin_current_today", 2500);
    ASSERT_TRUE(old.backingFileExists());

    GameApp& app = make();
    // Copied by the constructor, before any launch, and only once.
    EXPECT_FALSE(old.backingFileExists());
    EXPECT_EQ(app.findGamaDataFile(dir_->path()), 1);

    ASSERT_TRUE(app.applicationDidFinishLaunching());
    TVRGameStates* s = app.gameStates.get();
    EXPECT_EQ(s->getLevel(), 4);
    EXPECT_EQ(s->getRunCount(), 8);
    EXPECT_EQ(s->getCurrentCoinToday(), 2500);  // no first-run grant for a carried-over player
    EXPECT_TRUE(s->isLevelUnlock(LEVEL_FRUIT));
    EXPECT_TRUE(s->isLevelUnlock(LEVEL_ANIMAL));
    EXPECT_FALSE(s->isLevelUnlock(LEVEL_PIRATES));

    // The data file written during construction opens with the same id later.
    quit();
    EXPECT_EQ(launch().gameStates->getCurrentCoinToday(), 2500);
}

TEST_F(GameAppTest, EveryLineOfALaunchNamesItsSubsystem) {
    // Files of other parts beside the data file, and an older version's settings.
    eng::FileUtils::writeFile(dir_->file("device-id"), "0123");
    eng::StoredSettings::instance().setInt("RunCount", 2);
    launch();
    frames(40);
    quit();
    launch();  // finds and reads the data file written by the first
    frames(40);
    // Lines whose whole text the system fixes keep it; every other line starts
    // with its subsystem ("STORE: ", "TextureCache: "), never a bare path or value.
    const char* const kFixedTexts[] = {" entries in the zip file", "track info ",
                                       "========no have======", "!!! "};
    ASSERT_FALSE(log_.lines().empty());
    for (const std::string& line : log_.lines()) {
        size_t colon = line.find(": ");
        bool prefixed = colon != std::string::npos && colon > 0 &&
                        std::all_of(line.begin(), line.begin() + colon,
                                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        bool fixed = std::any_of(std::begin(kFixedTexts), std::end(kFixedTexts),
                                 [&](const char* text) { return line.find(text) != std::string::npos; });
        EXPECT_TRUE(prefixed || fixed) << line;
    }
    EXPECT_TRUE(log_.contains("STORE: found " + dir_->file("device-id")));
}

TEST_F(GameAppTest, DailyRollOver) {
    constexpr int kDayStart = 1750000000;
    struct Case {
        int64_t launchAt;
        bool rolls;
    } cases[] = {
        {kDayStart + 86399, false}, {kDayStart + 86400, true},
        {kDayStart + 200000, true}, {kDayStart - 5000, false},  // clock set back before the day start
        {kDayStart, false},
    };
    for (const Case& c : cases) {
        dir_ = std::make_unique<testing_support::TempDir>();
        eng::FileUtils::instance().setWritablePath(dir_->path());
        GameDataMananger::resetForTesting();
        {
            eng::RefPtr<TVRGameStates> s = eng::adopt(new TVRGameStates());
            s->setRunCount(3);
            s->setcurPlayTime(kDayStart);
            s->setPlayCountToday(7);
            s->setCoinWinLoseToday(-40);
            s->setCurrentCoinToday(960);
            s->setFreeSpinToday(2);
            s->setJackpotToday(1);
        }
        quit();
        eng::Clock::setManualSeconds(c.launchAt);
        TVRGameStates* s = launch().gameStates.get();
        SCOPED_TRACE(c.launchAt - kDayStart);
        EXPECT_EQ(s->getcurPlayTime(), c.rolls ? c.launchAt : kDayStart);
        EXPECT_EQ(s->getPlayCountToday(), c.rolls ? 0 : 7);
        EXPECT_EQ(s->getCoinWinLoseToday(), c.rolls ? 0 : -40);
        EXPECT_EQ(s->getFreeSpinToday(), c.rolls ? 0 : 2);
        EXPECT_EQ(s->getJackpotToday(), c.rolls ? 0 : 1);
        EXPECT_EQ(s->getCurrentCoinToday(), 960);  // the balance never changes with the day
        quit();
    }
}

TEST_F(GameAppTest, UnlocksByLevelAtLaunch) {
    struct Case {
        int level;
        bool fruit, animal, pirates;
    } cases[] = {
        {1, false, false, false}, {2, true, false, false}, {3, true, false, false}, {4, true, true, false},
        {5, true, true, false},   {6, true, true, true},   {9, true, true, true},
    };
    for (const Case& c : cases) {
        dir_ = std::make_unique<testing_support::TempDir>();
        eng::FileUtils::instance().setWritablePath(dir_->path());
        GameDataMananger::resetForTesting();
        data()->setIntegerForKey("level_current", c.level);  // the plain key: no unlocks of its own
        quit();
        TVRGameStates* s = launch().gameStates.get();
        SCOPED_TRACE(c.level);
        EXPECT_EQ(s->isLevelUnlock(LEVEL_FRUIT), c.fruit);
        EXPECT_EQ(s->isLevelUnlock(LEVEL_ANIMAL), c.animal);
        EXPECT_EQ(s->isLevelUnlock(LEVEL_PIRATES), c.pirates);
        quit();
    }
    // Unlocks are never taken back at launch.
    dir_ = std::make_unique<testing_support::TempDir>();
    eng::FileUtils::instance().setWritablePath(dir_->path());
    GameDataMananger::resetForTesting();
    data()->setBoolForKey("game_states_unlcok5", true);
    quit();
    EXPECT_TRUE(launch().gameStates->isLevelUnlock(LEVEL_PIRATES));
}

TEST_F(GameAppTest, BackgroundAndForeground) {
    GameApp& app = launch();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    auto* rec = audio.recorder();
    ASSERT_NE(rec, nullptr);
    app.applicationDidEnterBackground();
    EXPECT_TRUE(eng::Director::instance().isPaused());
    EXPECT_FALSE(rec->callsOf(eng::AudioCall::Kind::PauseMusic).empty());
    EXPECT_FALSE(rec->callsOf(eng::AudioCall::Kind::PauseAllEffects).empty());

    // Music switched off meanwhile: coming back leaves the game music stopped.
    app.gameStates->setIsMusic(false);
    rec->clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_FALSE(eng::Director::instance().isPaused());
    auto calls = rec->calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, eng::AudioCall::Kind::ResumeMusic);
    EXPECT_EQ(calls[1].kind, eng::AudioCall::Kind::ResumeAllEffects);
    EXPECT_EQ(calls.back().kind, eng::AudioCall::Kind::StopMusic);
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_FALSE(app.sound->isPlaySound());

    // With music on, the music resumes and is not stopped.
    app.gameStates->setIsMusic(true);
    app.applicationDidEnterBackground();
    rec->clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(rec->callsOf(eng::AudioCall::Kind::StopMusic).empty());
}

TEST_F(GameAppTest, EveryBridgeFallbackWithoutAPlatformSide) {
    GameApp& app = make();
    EXPECT_EQ(app.getCurrentAppVersion(), "1.0");
    EXPECT_EQ(app.checkSupportIAB(), -1);
    EXPECT_EQ(app.getUUID(), "DeviceIDNULL");
    EXPECT_EQ(app.getPackageID(), "packageIDNULL_android");
    EXPECT_EQ(app.getCountry(), "DeviceIDNULL");
    EXPECT_EQ(app.getLanguage(), "languagenull");
    EXPECT_EQ(app.getBrand(), "brandNULL");
    EXPECT_EQ(app.getOSVersion(), "osversionNULL");
    EXPECT_EQ(app.getInstalledAppList(), nullptr);
    EXPECT_EQ(app.getAppImageSavePath(), eng::FileUtils::instance().getWritablePath());
    EXPECT_EQ(app.url_encode("a b"), "a%20b");
    app.showOrCloseAdMob(false, eng::Vec2(3, 4));
    EXPECT_FALSE(app.adVisible);
    app.showOrCloseAdMob(true, eng::Vec2());
    EXPECT_TRUE(app.adVisible);
    // The calls without a result do nothing and never crash.
    app.openURL("https://example.invalid/");
    app.openRateUS();
    app.openMoreGame();
    app.getGoodsItemNumber();
    app.startCoinCar();
    app.buyChips();
    app.openOfferWall();
    app.setAdmobEnableTouch(true);
    app.setRecommendLayerDisplay(true, nullptr);
    app.setRecommendLayerTouchEnable(false);
    app.recommendLayerLoadSucessed(nullptr);
    EXPECT_EQ(app.GoodsItemNumber, 0);
    EXPECT_EQ(app.BuyReturnSign, 0);
    EXPECT_TRUE(app.netStates->getisInternetConnected());
    EXPECT_TRUE(log_.contains("========no have======"));
}

}  // namespace
