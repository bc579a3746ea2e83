// The home screen: the rate prompt's run counts and its paused back key, the
// restore point's round trip (aligned rows) and damaged texts, every back-key
// path with its currentLayer, the dialogs' close paths.
#include "screens/TVRMainScene.h"

#include "ScreenTestSupport.h"
#include "app/TVRNodes.h"
#include "engine/Menu.h"
#include "rules/HomeRestore.h"
#include "screens/TVRChoseLevelScene.h"

using screen_test::ScreenFixture;

namespace {

class HomeTest : public ScreenFixture {
protected:
    TVRMainScene* home() { return screen<TVRMainScene>(); }
    // Goes to the selection screen and back, building the home screen again.
    void revisit() {
        home()->playPress(nullptr);
        frames(2);
        ASSERT_NE(screen<TVRChoseLevelScene>(), nullptr);
        backKey();
        frames(2);
        ASSERT_NE(home(), nullptr);
    }
    std::vector<float> reelYs() {
        std::vector<float> ys;
        for (int i = 0; i < 3; ++i)
            for (auto* s : home()->getReel(i)->getSymbolSprites()) ys.push_back(s->getPositionY());
        return ys;
    }
};

TEST_F(HomeTest, TheFirstVisitSpinsTheReelsLaterVisitsDoNot) {
    launch();
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME);
    EXPECT_TRUE(home()->getReel(0)->getIsSpin());
    EXPECT_FALSE(record().getFirstEnterMain());
    // Launch 1 and one home build.
    EXPECT_EQ(record().getRunCount(), 2);
    EXPECT_TRUE(app_->adVisible);
    revisit();
    EXPECT_FALSE(home()->getReel(0)->getIsSpin());
    EXPECT_EQ(record().getRunCount(), 3);  // the selection's back built the home screen again
}

TEST_F(HomeTest, TheRatePromptShowsOnItsRunCountsAndHoldsTheBackKey) {
    launch();
    // Each revisit is two builds away from the last count checked: 2 -> 3 -> ...
    struct Step {
        int runCountBefore;
        bool prompt;
    };
    for (Step st : {Step{13, false}, Step{14, true}, Step{15, false}, Step{29, true}, Step{44, false},
                    Step{59, true}, Step{60, false}}) {
        record().setRunCount(st.runCountBefore);
        eng::Director::instance().replaceScene(TVRMainScene::scene());
        frames(1);
        ASSERT_NE(home(), nullptr);
        EXPECT_EQ(home()->getRateLayer() != nullptr, st.prompt) << record().getRunCount();
        if (home()->getRateLayer()) home()->rateCancelPress(nullptr);
        frames(30);
    }

    // With the prompt up the back key opens nothing; after "no" and 0.3 s it does.
    record().setRunCount(14);
    eng::Director::instance().replaceScene(TVRMainScene::scene());
    frames(2);
    ASSERT_NE(home()->getRateLayer(), nullptr);
    backKey();
    EXPECT_EQ(find<QuitLayer>(), nullptr);
    home()->rateCancelPress(nullptr);
    EXPECT_EQ(home()->getRateLayer(), nullptr);
    backKey();
    EXPECT_EQ(find<QuitLayer>(), nullptr) << "within 0.3 s";
    seconds(0.35f);
    backKey();
    EXPECT_NE(find<QuitLayer>(), nullptr);
}

TEST_F(HomeTest, YesOnTheRatePromptStopsTheReelsAndOpensTheRatingPage) {
    launch();
    ASSERT_TRUE(home()->getReel(0)->getIsSpin());
    home()->ratelayer();
    home()->rateOKPress(nullptr);
    frames(2);  // a stop takes effect at the reel's next step
    EXPECT_EQ(home()->getRateLayer(), nullptr);
    EXPECT_FALSE(home()->getReel(0)->getIsSpin());
}

TEST_F(HomeTest, PlayMidSpinSavesWholeRowsAndTheNextVisitShowsThem) {
    launch();
    frames(7);  // spinning, between rows
    ASSERT_TRUE(home()->getReel(2)->getIsSpin());
    home()->playPress(nullptr);
    std::string saved = record().loadCurrentGameStates("menu_game_states");
    auto parts = rules::splitHomeRestore(saved);
    ASSERT_TRUE(parts.has_value()) << saved;
    std::vector<float> before = reelYs();
    for (float y : before) EXPECT_EQ(static_cast<int>(y) % 60, 0) << saved;
    frames(2);
    backKey();
    frames(2);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(reelYs(), before);
}

TEST_F(HomeTest, ARestoreTextOfOtherThanThreePartsLeavesTheReelsAsBuilt) {
    launch();
    home()->playPress(nullptr);
    frames(2);
    for (const char* bad : {"66,60;", "1,2;#3,4;", "a#b#c#d"}) {
        testing_support::LogCapture log;
        record().saveCurrentGameStates("menu_game_states", bad);
        eng::Director::instance().replaceScene(TVRMainScene::scene());
        frames(1);
        ASSERT_NE(home(), nullptr);
        std::vector<float> ys = reelYs();
        // As built: symbol k at k rows up.
        for (size_t k = 0; k < home()->getReel(0)->getSymbolSprites().size(); ++k)
            EXPECT_EQ(home()->getReel(0)->getSymbolSprites()[k]->getPositionY(), 120.0f * k) << bad;
        EXPECT_EQ(log.count("HOME: restore text"), 1u) << bad;
    }
}

TEST_F(HomeTest, EveryBackKeyPathAndItsLayerCode) {
    launch();
    // Quit dialog: 13; a second back key closes it and does not reopen it at once.
    backKey();
    ASSERT_NE(find<QuitLayer>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_QUIT);
    EXPECT_FALSE(app_->adVisible);
    backKey();
    EXPECT_EQ(find<QuitLayer>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME);
    EXPECT_TRUE(app_->adVisible);
    backKey();
    EXPECT_EQ(find<QuitLayer>(), nullptr);
    seconds(0.35f);

    // Statistics: 3, back closes it, home's own back key waits 0.3 s.
    home()->staticsPress(nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME_STATS);
    backKey();
    EXPECT_EQ(find<TVRStatsLayer>(), nullptr);
    EXPECT_EQ(find<QuitLayer>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME);
    seconds(0.35f);

    // Help: 6, a touch closes it and shows the banner again.
    home()->helpPress(nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HELP);
    EXPECT_FALSE(app_->adVisible);
    tap(eng::Vec2(20, 700));
    EXPECT_EQ(find<TVRHelpLayer>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME);
    EXPECT_TRUE(app_->adVisible);
    seconds(0.35f);

    // Back key on the help page.
    home()->helpPress(nullptr);
    backKey();
    EXPECT_EQ(find<TVRHelpLayer>(), nullptr);
    seconds(0.35f);

    // Settings: 5, the whole director paused while it is open; its back key closes it.
    home()->settingPress(nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME_SETTINGS);
    EXPECT_NE(find<TVRSettingLayer>(), nullptr);
    EXPECT_TRUE(eng::Director::instance().isPaused());
    backKey();
    EXPECT_EQ(find<TVRSettingLayer>(), nullptr);
    EXPECT_FALSE(eng::Director::instance().isPaused());
    EXPECT_EQ(currentLayer(), LAYER_HOME);
    backKey();
    EXPECT_EQ(find<QuitLayer>(), nullptr) << "within 0.3 s of the close";
    seconds(0.35f);

    // Quit: exit ends the program without telling the home screen.
    backKey();
    QuitLayer* quit = find<QuitLayer>();
    ASSERT_NE(quit, nullptr);
    quit->exitOkPress(nullptr);
    frames(1);
    EXPECT_TRUE(eng::Director::instance().hasEnded());
}

TEST_F(HomeTest, TheQuitDialogsAdvertCancelAndTryCloseItOnce) {
    launch();
    struct Close {
        const char* how;
        std::function<void(QuitLayer*)> act;
    };
    const Close closes[] = {
        {"cancel", [](QuitLayer* q) { q->exitCancelPress(nullptr); }},
        {"try", [](QuitLayer* q) { q->downPress(nullptr); }},
        {"advert", [this](QuitLayer*) { tap(eng::Vec2(240, 385)); }},
        {"beside", [this](QuitLayer*) { tap(eng::Vec2(20, 780)); }},
    };
    for (const Close& c : closes) {
        backKey();
        QuitLayer* quit = find<QuitLayer>();
        ASSERT_NE(quit, nullptr) << c.how;
        c.act(quit);
        bool stays = std::string(c.how) == "beside";
        EXPECT_EQ(find<QuitLayer>() != nullptr, stays) << c.how;
        if (stays) find<QuitLayer>()->exitCancelPress(nullptr);
        EXPECT_EQ(currentLayer(), LAYER_HOME) << c.how;
        frames(1);  // the removed dialog goes with the frame's pool
        seconds(0.35f);
    }
}

TEST_F(HomeTest, StatisticsRollOverAtAWholeDayAndRaiseTheHighScore) {
    launch();
    for (int64_t age : {int64_t(86399), int64_t(86400)}) {
        record().setcurPlayTime(static_cast<int>(eng::Clock::nowSeconds() - age));
        record().setPlayCountToday(7);
        record().setCoinWinLoseToday(-40);
        record().setCurrentCoinToday(9000);
        home()->staticsPress(nullptr);
        TVRStatsLayer* stats = find<TVRStatsLayer>();
        ASSERT_NE(stats, nullptr);
        auto text = [&](const char* name) {
            auto* l = dynamic_cast<eng::LabelBMFont*>(stats->getStatsPanel()->getChildByName(name));
            return l ? l->getString() : std::string("?");
        };
        bool over = age == 86400;
        EXPECT_EQ(text("todayPlayLabel"), over ? "0" : "7") << age;
        EXPECT_EQ(text("todayWonLoseLabel"), over ? "0" : "-40") << age;
        EXPECT_EQ(text("todayCurCoinLabel"), "9000");
        EXPECT_EQ(text("hightScoreLabel"), "9000");
        EXPECT_EQ(record().getHeightScores(), 9000);
        EXPECT_EQ(record().getPlayCountToday(), over ? 0 : 7);
        stats->closePress(nullptr);
        seconds(0.35f);
    }
}

TEST_F(HomeTest, TheStatisticsPanelDragsUpWithinItsBoundsOnly) {
    launch();
    home()->staticsPress(nullptr);
    TVRStatsLayer* stats = find<TVRStatsLayer>();
    ASSERT_NE(stats, nullptr);
    const float start = stats->getStatsPanel()->getPositionY();
    input().injectTouchBegan(3, eng::Vec2(240, 400));
    input().injectTouchMoved(3, eng::Vec2(240, 380));  // down: below its start, ignored
    EXPECT_EQ(stats->getStatsPanel()->getPositionY(), start);
    input().injectTouchMoved(3, eng::Vec2(240, 420));
    EXPECT_EQ(stats->getStatsPanel()->getPositionY(), start + 40);
    input().injectTouchEnded(3, eng::Vec2(240, 420));
    EXPECT_EQ(find<TVRMainScene>()->getChildByName("TVRStatsLayer"), stats) << "a drag does not close it";
}

// Seven-digit statistics and a ten-digit balance fit their boxes.
TEST_F(HomeTest, WideStatisticsFitTheirBoxes) {
    launch();
    record().setCurrentCoinToday(1234567890);
    record().setPlayCountToday(1234567);
    record().setCoinWinLoseToday(-1234567);
    record().setFreeSpinToday(1234567);
    record().setJackpotToday(1234567);
    home()->staticsPress(nullptr);
    TVRStatsLayer* stats = find<TVRStatsLayer>();
    ASSERT_NE(stats, nullptr);
    const struct {
        const char* label;
        const char* fit;
    } figures[] = {
        {"hightScoreLabel", "stats_fit_hightScore"},  {"todayPlayLabel", "stats_fit_today"},
        {"todayWonLoseLabel", "stats_fit_today"},     {"todayCurCoinLabel", "stats_fit_today"},
        {"todayFreeSpinLabel", "stats_fit_today"},    {"todayJackpotLabel", "stats_fit_today"},
        {"historyCurCoinLabel", "stats_fit_history"},
    };
    for (const auto& f : figures) {
        auto* l = dynamic_cast<eng::LabelBMFont*>(stats->getStatsPanel()->getChildByName(f.label));
        ASSERT_NE(l, nullptr) << f.label;
        EXPECT_GE(l->getString().size(), 7u) << f.label;
        EXPECT_LE(l->getBoundingBox().size.width, TVRNodes::position(f.fit).x + 0.01f) << f.label;
    }
}

}  // namespace
