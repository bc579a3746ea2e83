/*
 * Checks which figure of the stored record each label of the statistics dialog shows, and when the
 * day's counts start again at zero. SetUp() fills the record, the test then sets the play time,
 * and show() runs the dialog for one frame and returns its label texts by name. The play time must
 * be set before show(), because the new day has taken effect by the end of that frame.
 */
#include "screens/dialogs/TVRStatsLayer.h"

#include <map>
#include <string>

#include "engine/LabelBMFont.h"
#include "play/PlaySceneTestSupport.h"

namespace {

using play_test::kNow;

class StatsLayer : public play_test::PlaySceneFixture {
protected:
    void SetUp() override {
        PlaySceneFixture::SetUp();
        // No two of these values are alike, so a label fed from the wrong field shows a wrong
        // number. The two negative ones prove that the sign is kept.
        memory_->setHeightScores(5001);
        memory_->setCurrentCoinToday(102);
        memory_->setPlayCountToday(103);
        memory_->setCoinWinLoseToday(-104);
        memory_->setFreeSpinToday(105);
        memory_->setJackpotToday(106);
        memory_->setPlayCountHistory(107);
        memory_->setCoinWinLoseHistory(-108);
        memory_->setFreeSpinHistory(109);
        memory_->setJackpotHistory(110);
    }
    // The dialog's figures by label name.
    std::map<std::string, std::string> show() {
        eng::Scene* scene = eng::Scene::create();
        TVRStatsLayer* d = TVRStatsLayer::create();
        scene->addChild(d, 5);
        eng::Director::instance().runWithScene(scene);
        frames(1);
        std::map<std::string, std::string> shown;
        eng::Node* panel = d->getChildByName("statsPanel");
        if (!panel) return shown;
        for (eng::Node* n : panel->getChildren())
            if (auto* l = dynamic_cast<eng::LabelBMFont*>(n)) shown[l->getName()] = l->getString();
        return shown;
    }
};

TEST_F(StatsLayer, ShowsEachFigureOfTheRecordUnderItsOwnLabel) {
    // 86399 s is one second short of a day, so today's counts still stand.
    memory_->setcurPlayTime(static_cast<int>(kNow - 86399));
    const std::map<std::string, std::string> want = {
        {"hightScoreLabel", "5001"},     {"todayPlayLabel", "103"},       {"todayWonLoseLabel", "-104"},
        {"todayCurCoinLabel", "102"},    {"todayFreeSpinLabel", "105"},   {"todayJackpotLabel", "106"},
        {"historyPlayLabel", "107"},     {"historyWonLoseLabel", "-108"}, {"historyCurCoinLabel", "102"},
        {"historyFreeSpinLabel", "109"}, {"historyJackpotLabel", "110"},
    };
    EXPECT_EQ(show(), want);
}

TEST_F(StatsLayer, ANewDayShowsTodaysCountsAtZeroAndTheAllTimeOnesKept) {
    // Exactly 86400 s already counts as a new day.
    memory_->setcurPlayTime(static_cast<int>(kNow - 86400));
    const std::map<std::string, std::string> shown = show();
    for (const char* today :
         {"todayPlayLabel", "todayWonLoseLabel", "todayFreeSpinLabel", "todayJackpotLabel"})
        EXPECT_EQ(shown.at(today), "0") << today;
    EXPECT_EQ(shown.at("historyJackpotLabel"), "110");
    // The balance is not a daily count: it stays at 102, although its setter says Today.
    EXPECT_EQ(shown.at("todayCurCoinLabel"), "102");
    EXPECT_EQ(memory_->getcurPlayTime(), kNow);
}

}  // namespace
