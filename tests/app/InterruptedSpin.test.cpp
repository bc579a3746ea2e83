// A spin pressed and cut off before it settled (the app ended mid-spin) is
// paid at the next launch, before anything else, exactly once: the win, the
// statistics, the tracking event, and the machine screen shows it on the
// next visit. A damaged pending text is named and dropped.
#include <gtest/gtest.h>

#include <cmath>

#include "GameAppTestSupport.h"
#include "LoopbackHttpServer.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "play/TVRInterruptedSpin.h"
#include "play/TVRPlayScene.h"
#include "rules/RulesTestSupport.h"

namespace {

class InterruptedSpinTest : public app_test::GameAppFixture {
protected:
    TVRGameStates& record() { return *app_->gameStates; }
    TVRPlayScene* openMachine(int machine) {
        app_->setPlayType(static_cast<Level_Index>(machine));
        eng::Scene* scene = TVRPlayScene::scene();
        eng::Director::instance().replaceScene(scene);
        frames(2);
        return scene->getChildren().empty() ? nullptr : dynamic_cast<TVRPlayScene*>(scene->getChildren()[0]);
    }
    rules_test::ShippedAssets assets_;
};

// A decided Pirates jackpot, its stake taken, the app gone before the reels stopped.
TEST_F(InterruptedSpinTest, ADecidedJackpotCutOffIsPaidAtTheNextLaunchOnce) {
    launch();
    record().setCurrentCoinToday(1000 - 15);
    const int history = record().getPlayCountHistory();
    const int jackpots = record().getJackpotHistory();
    const int income = record().getPiratesIncome();
    rules::InterruptedSpin spin;
    spin.machine = LEVEL_PIRATES;
    spin.bet = 15;
    spin.lines = 1;
    spin.pressedAt = app_test::kLaunch;
    spin.codes[0] = 5000;
    interrupted_spin::store(record(), spin);
    quit();

    testing_support::LoopbackHttpServer server;
    eng::HttpClientOptions options;
    options.totalTimeoutMs = 2000;
    eng::HttpClient client(options);
    TVRTracker::setHttpClient(&client);
    TVRTracker::setBaseAddress(server.url(""));
    launch();
    EXPECT_EQ(record().getCurrentCoinToday(), 1000 - 15 + 5000);
    EXPECT_EQ(record().getPlayCountHistory(), history + 1);
    EXPECT_EQ(record().getJackpotHistory(), jackpots + 1);
    EXPECT_EQ(record().getJackpotToday(), 1);
    EXPECT_EQ(record().getPiratesIncome(), income - 5000);
    EXPECT_EQ(record().getHeightScores(), 1000 - 15 + 5000);
    EXPECT_EQ(record().loadCurrentGameStates(interrupted_spin::kRecordKey), interrupted_spin::kNone);
    EXPECT_TRUE(log_.contains("LAUNCH: settled the spin cut off on machine 5 at bet 15 x 1: won 5000"));
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(5)));
    bool coinItem = false;
    for (const std::string& line : server.requestLines())
        coinItem = coinItem || line.rfind("GET /v1/CoinItem?", 0) == 0;
    EXPECT_TRUE(coinItem);
    client.shutdown();
    TVRTracker::setHttpClient(nullptr);
    TVRTracker::setBaseAddress("");

    // The machine screen shows the win on its meter.
    TVRPlayScene* s = openMachine(LEVEL_PIRATES);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getWonLabel()->getString(), "5000");
    EXPECT_EQ(s->getPlay().betPerLine, 15);

    // Once only.
    quit();
    launch();
    EXPECT_EQ(record().getCurrentCoinToday(), 1000 - 15 + 5000);
    EXPECT_EQ(record().getPlayCountHistory(), history + 1);
}

// A real press on a machine screen stores the outcome the reels then show;
// cut off, the next launch pays just that, and the free spins it won are owed
// on the next visit.
TEST_F(InterruptedSpinTest, AScreenPressCutOffMidSpinIsSettledAsItsReelsWouldHave) {
    launch();
    record().setCurrentCoinToday(100000);
    TVRPlayScene* s = openMachine(LEVEL_CLASSIC);
    ASSERT_NE(s, nullptr);
    // The stored outcome is the one the spin settles to when it is let run.
    int checked = 0;
    for (int i = 0; i < 40; ++i) {
        s->spinPress(s->getSpinItem());
        rules::InterruptedSpin decided;
        ASSERT_TRUE(rules::parseInterruptedSpin(record().loadCurrentGameStates(interrupted_spin::kRecordKey),
                                                decided));
        const rules::SettleTally expected = rules::settleInterrupted(decided);
        for (int f = 0; f < 600 && (s->isSpinning() || s->isCountingUp() || s->isJackpotShowing() ||
                                    s->isFreeSpinShowing());
             ++f)
            frames(1);
        EXPECT_EQ(s->getLastTally().win, expected.win) << "spin " << i;
        EXPECT_EQ(s->getLastTally().freeSpins, expected.freeSpins) << "spin " << i;
        EXPECT_EQ(record().loadCurrentGameStates(interrupted_spin::kRecordKey), interrupted_spin::kNone)
            << "settled: not pending";
        ++checked;
    }
    EXPECT_EQ(checked, 40);

    // Where the symbols of a reel at rest sit, modulo a row's height.
    auto phaseOf = [](TVRPlayLayer* reel, float y) {
        const float step = std::fabs(reel->getRowBox(0).origin.y - reel->getRowBox(1).origin.y);
        return std::fmod(y + 100 * step, step);
    };
    float restPhase[3];
    for (int i = 0; i < 3; ++i)
        restPhase[i] = phaseOf(s->getReel(i), s->getReel(i)->getSymbolSprites().at(0)->getPositionY());

    // Cut off: pressed, a few frames, the app ends with the reels turning.
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    const int before = record().getCurrentCoinToday();
    const int plays = record().getPlayCountHistory();
    s->spinPress(s->getSpinItem());
    frames(5);
    ASSERT_TRUE(s->isSpinning());
    app_->applicationDidEnterBackground();  // saves the restore text mid-spin
    rules::InterruptedSpin decided;
    ASSERT_TRUE(
        rules::parseInterruptedSpin(record().loadCurrentGameStates(interrupted_spin::kRecordKey), decided));
    const rules::SettleTally tally = rules::settleInterrupted(decided);
    const int stake = decided.bet * decided.lines;
    quit();
    launch();
    EXPECT_EQ(record().getCurrentCoinToday(), before - stake + tally.win);
    EXPECT_EQ(record().getPlayCountHistory(), plays + 1);
    s = openMachine(LEVEL_CLASSIC);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getWonLabel()->getString(), std::to_string(tally.win));
    EXPECT_EQ(s->getPlay().freeSpinsLeft, tally.freeSpins);
    // The reels were saved turning: they come back on their rows.
    for (int i = 0; i < 3; ++i) {
        TVRPlayLayer* reel = s->getReel(i);
        for (TVRSpinSprite* symbol : reel->getSymbolSprites())
            EXPECT_NEAR(phaseOf(reel, symbol->getPositionY()), restPhase[i], 0.01f)
                << "reel " << i << " symbol at " << symbol->getPositionY();
    }
}

TEST_F(InterruptedSpinTest, ADamagedPendingSpinIsNamedAndDroppedAndNothingElseChanges) {
    launch();
    record().setCurrentCoinToday(500);
    record().saveCurrentGameStates("class_game_states", "");
    for (const char* text : {"5,4,1,1760000000,5000", "2,1,1,1760000000,abc", "9,1,1,0,1", "2,1,1,0", "x"}) {
        SCOPED_TRACE(text);
        record().saveCurrentGameStates(interrupted_spin::kRecordKey, text);
        const int plays = record().getPlayCountHistory();
        quit();
        log_.clear();
        launch();
        EXPECT_EQ(record().getCurrentCoinToday(), 500);
        EXPECT_EQ(record().getPlayCountHistory(), plays);
        EXPECT_TRUE(log_.contains(std::string("LAUNCH: the unsettled spin \"") + text + "\" is damaged"));
        EXPECT_EQ(record().loadCurrentGameStates(interrupted_spin::kRecordKey), interrupted_spin::kNone);
    }
}

}  // namespace
