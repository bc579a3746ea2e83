// The play-test cases where one of the machine screen's states met another's
// (a dialog over a flash, a count-up ending inside a flash, a turning reel, two
// dialogs at once), replayed on the screen: nothing under a dialog, a flash, a
// count-up or a turning reel takes a tap, a key or a reel drag, and at most one
// congratulation is up.
#include <vector>

#include "PlaySceneTestSupport.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "play/TVRPaytableLayer.h"
#include "rules/LevelProgress.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/dialogs/TVRBrokeLayer.h"
#include "screens/dialogs/TVRCongrateLayer.h"
#include "screens/dialogs/TVRSettingLayer.h"

namespace {

class LiveInputReplay : public play_test::PlaySceneFixture {
protected:
    eng::EventDispatcher& input() { return eng::Director::instance().getEventDispatcher(); }
    void backKey() {
        input().injectKeyPressed(eng::kKeyBack);
        input().injectKeyReleased(eng::kKeyBack);
    }
    void tapItem(eng::Node* item) {
        eng::Size s = item->getContentSize();
        input().injectTap(1, item->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2)));
    }
    bool onSelection() const {
        eng::Scene* s = running();
        return s && !s->getChildren().empty() && dynamic_cast<TVRChoseLevelScene*>(s->getChildren()[0]);
    }
    // The screen's own enabled buttons and touchable reels, by name (none inside its dialogs).
    std::vector<std::string> live() const {
        std::vector<std::string> names;
        for (eng::Node* child : screen_->getChildren()) {
            if (auto* menu = dynamic_cast<eng::Menu*>(child)) {
                for (eng::Node* n : menu->getChildren())
                    if (auto* item = dynamic_cast<eng::MenuItem*>(n);
                        item && item->isEnabled() && item->isVisible())
                        names.push_back(item->getName());
            }
        }
        for (int i = 0; i < 3; ++i)
            if (screen_->getReel(i)->isTouchEnabled()) names.push_back("reel" + std::to_string(i + 1));
        return names;
    }
    eng::Node* findSetting() const {
        for (eng::Node* child : screen_->getChildren())
            if (auto* menu = dynamic_cast<eng::Menu*>(child))
                if (eng::Node* n = menu->getChildByName("settingItem")) return n;
        return nullptr;
    }
    int congratulationsUp() const {
        int n = 0;
        for (eng::Node* child : screen_->getChildren())
            n += dynamic_cast<TVRCongrateLayer*>(child) != nullptr;
        return n;
    }
    int threshold(int level) const {
        return rules::levelThreshold(level, rules::levelThresholdsOf(*app_->config));
    }
    int settleWin(std::initializer_list<int> codes) {
        std::vector<int> c(codes);
        screen_->settleCodes(c.data(), static_cast<int>(c.size()));
        return screen_->getLastWin();
    }
    // A tap on spin and the back key change nothing while nothing is live.
    void pressEverything() {
        const int spins = memory_->getPlayCountHistory();
        const int coins = memory_->getCurrentCoinToday();
        const int bet = screen_->getPlay().betPerLine;
        tapItem(screen_->getCoinItem());
        tapItem(screen_->getSpinItem());
        frames(1);
        EXPECT_FALSE(screen_->isSpinning());
        EXPECT_EQ(memory_->getPlayCountHistory(), spins);
        EXPECT_EQ(memory_->getCurrentCoinToday(), coins);
        EXPECT_EQ(screen_->getPlay().betPerLine, bet);
    }
    const std::vector<std::string> none_;
};

// Classic at bet max: a spin that wins free spins also reaches level 2; its
// congratulation opens during the free-spin flash.
TEST_F(LiveInputReplay, ACongratulationOverTheFreeSpinFlashKeepsSpinAndBackOff) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->bestMaxPress(nullptr);
    memory_->setExp(threshold(1));
    settleWin({11});
    ASSERT_TRUE(s->isFreeSpinShowing());
    frames(1);
    ASSERT_EQ(congratulationsUp(), 1);
    EXPECT_EQ(live(), none_);
    ASSERT_TRUE(until([&] { return !s->isFreeSpinShowing(); }));
    EXPECT_EQ(live(), none_) << "the flash's end gives nothing back under the dialog";
    pressEverything();
    dialog<TVRCongrateLayer>()->okPress(nullptr);
    frames(1);
    EXPECT_FALSE(onSelection());
    EXPECT_EQ(live(), (std::vector<std::string>{"backItem", "settingItem", "paytableItem", "spinItem",
                                                "reel1", "reel2", "reel3"}));
}

// Fruit's jackpot reaches level 4: OK during the jackpot flash gives nothing
// back; after it, nothing is live while the reels turn (no bet change, no back).
TEST_F(LiveInputReplay, OkDuringTheJackpotFlashAndASpinKeepEverythingOffUntilTheyEnd) {
    memory_->setLevel(3);
    TVRPlayScene* s = open(LEVEL_FRUIT);
    s->bestMaxPress(nullptr);
    memory_->setExp(threshold(3));
    EXPECT_EQ(settleWin({1200}), 1200);
    ASSERT_TRUE(s->isJackpotShowing());
    ASSERT_TRUE(until([&] { return congratulationsUp() == 1; }));
    EXPECT_TRUE(s->isJackpotShowing());
    dialog<TVRCongrateLayer>()->okPress(nullptr);
    frames(1);
    EXPECT_EQ(live(), none_) << "the flash still plays";
    pressEverything();
    ASSERT_TRUE(until([&] { return !s->isJackpotShowing(); }));
    ASSERT_FALSE(live().empty());
    const int coins = memory_->getCurrentCoinToday();
    const int spins = memory_->getPlayCountHistory();
    tapItem(s->getSpinItem());
    frames(1);
    ASSERT_TRUE(s->isSpinning());
    EXPECT_EQ(memory_->getCurrentCoinToday(), coins - 5);
    EXPECT_EQ(live(), (std::vector<std::string>{"reel1", "reel2", "reel3"}))
        << "a touch stops a turning reel";
    tapItem(s->getCoinItem());
    frames(1);
    EXPECT_EQ(s->getPlay().betPerLine, 5) << "the bet is fixed while the reels turn";
    backKey();
    frames(1);
    EXPECT_FALSE(onSelection()) << "back mid-spin";
    ASSERT_TRUE(until([&] { return !s->isSpinning(); }));
    EXPECT_EQ(memory_->getPlayCountHistory(), spins + 1) << "the spin settled";
    EXPECT_EQ(s->getLastTally().win, s->getLastWin());
}

// Pirates, a win with free spins: the count-up ends inside the flash; nothing
// is live until the flash ends, and then nothing under the settings dialog.
TEST_F(LiveInputReplay, ACountUpEndingInsideTheFlashAndTheSettingsDialogKeepTheButtonsOff) {
    TVRPlayScene* s = open(LEVEL_PIRATES);
    s->coinPress(nullptr);  // bet 2
    s->linePress(nullptr);  // two lines
    EXPECT_GT(settleWin({100, 11}), 0);
    ASSERT_TRUE(s->isCountingUp());
    ASSERT_TRUE(s->isFreeSpinShowing());
    ASSERT_TRUE(until([&] { return !s->isCountingUp(); }));
    ASSERT_TRUE(s->isFreeSpinShowing());
    EXPECT_EQ(live(), none_) << "the count-up's end inside the flash";
    ASSERT_TRUE(until([&] { return !s->isFreeSpinShowing(); }));
    frames(1);
    tapItem(findSetting());
    frames(1);
    ASSERT_NE(dialog<TVRSettingLayer>(), nullptr);
    EXPECT_EQ(live(), none_);
    pressEverything();
}

// The last coin lost on a spin that levels up: the congratulation and the
// out-of-coins dialog open together; OK on the first leaves nothing live over the other.
TEST_F(LiveInputReplay, ACongratulationClosedOverTheOutOfCoinsDialogGivesNothingBack) {
    memory_->setLastBonusTime(static_cast<int>(play_test::kNow));
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    memory_->setCurrentCoinToday(0);
    memory_->setExp(threshold(1));
    frames(2);
    ASSERT_NE(dialog<TVRBrokeLayer>(), nullptr);
    ASSERT_EQ(congratulationsUp(), 1);
    dialog<TVRCongrateLayer>()->okPress(nullptr);
    frames(30);
    EXPECT_EQ(congratulationsUp(), 0);
    ASSERT_NE(dialog<TVRBrokeLayer>(), nullptr);
    EXPECT_EQ(live(), none_);
    (void)s;
}

// Two levels reached at once on a machine (experience spanning thresholds):
// one congratulation at a time, in level order.
TEST_F(LiveInputReplay, SeveralLevelsOnAMachineAreCongratulatedOneAtATime) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    memory_->setExp(threshold(1) + threshold(2) + threshold(3) + 10);
    std::vector<int> shown;
    for (int round = 0; round < 4; ++round) {
        if (!until([&] { return congratulationsUp() > 0; }, 10)) break;
        frames(5);
        EXPECT_EQ(congratulationsUp(), 1);
        EXPECT_EQ(live(), none_);
        shown.push_back(dialog<TVRCongrateLayer>()->getLevel());
        dialog<TVRCongrateLayer>()->okPress(nullptr);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 4}));
    EXPECT_EQ(memory_->getLevel(), 4);
    frames(1);
    EXPECT_FALSE(live().empty());
    (void)s;
}

// Values no play makes: the screen comes up and plays, names the value once,
// and keeps the record as it is.
TEST_F(LiveInputReplay, AbsurdRecordValuesGiveAWorkingScreenAndOneLogLine) {
    struct Case {
        int level, exp, coins;
        const char* named;
    };
    const Case cases[] = {
        {-3, 10, 500, "level -3 below 1"},
        {1, -50, 500, "experience -50 below 0"},
        {2, 10, -20, "balance -20 below 0"},
        {1, 2147483647, 500, "experience 2147483647 at level 1 spans more than 1000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        memory_->setLevel(c.level);
        memory_->setExp(c.exp);
        memory_->setCurrentCoinToday(c.coins);
        log_.clear();
        TVRPlayScene* s = open(LEVEL_CLASSIC);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(log_.contains(std::string("PLAY: the record holds ") + c.named + "; played as it is"));
        EXPECT_EQ(log_.count("PLAY: the record holds"), 1u);
        EXPECT_EQ(memory_->getCurrentCoinToday(), c.coins);
        if (c.coins > 0) {
            if (dialog<TVRCongrateLayer>()) dialog<TVRCongrateLayer>()->okPress(nullptr);
            frames(1);
            s->spinPress(s->getSpinItem());
            EXPECT_TRUE(until([&] { return !s->isSpinning(); }));
        } else {
            EXPECT_FALSE(s->getSpinItem()->isEnabled());
        }
    }
}

}  // namespace
