/*
 * Drives the slot machine screen through its real buttons, touches, keys and frames, and checks
 * what the player sees against what the record holds. A test usually prepares the record, config
 * or saved text first, because opening a machine reads them, then presses buttons or settles
 * chosen codes and steps frames by hand at 60 to the second. Count-up, flashes, lamp blink and the
 * input pause after a dialog all run on those frames, so the frame counts in the tests are
 * timings. The record and the app outlive a screen, which lets one test open several machines in
 * turn. A pointer from an earlier open is not used once another screen has replaced it.
 */
#include "play/TVRPlayScene.h"

#include <cmath>

#include "PlaySceneTestSupport.h"
#include "app/TVRNodes.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "play/TVRPaytableLayer.h"
#include "rules/LevelProgress.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/dialogs/TVRBrokeLayer.h"
#include "screens/dialogs/TVRCongrateLayer.h"
#include "screens/dialogs/TVRSettingLayer.h"

namespace {

using play_test::kNow;

// Adds what these tests ask most often to the shared fixture: is the selection screen up, are the
// lamps frozen or dark, and what does a given set of codes pay. The helpers read the screen opened
// last, so a machine must be open before the lamp checks or settleWin are used.
class PlayScene : public play_test::PlaySceneFixture {
protected:
    void backKey() {
        auto& d = eng::Director::instance().getEventDispatcher();
        d.injectKeyPressed(eng::kKeyBack);
        d.injectKeyReleased(eng::kKeyBack);
    }
    // The selection screen is recognised as the first child of the running scene. The null and
    // empty checks come first, so a moment without a scene or without children counts as no
    // instead of reading past the list.
    bool onSelection() const {
        eng::Scene* s = running();
        return s && !s->getChildren().empty() && dynamic_cast<TVRChoseLevelScene*>(s->getChildren()[0]);
    }
    // Lamps all lit in the frozen colours.
    bool lampsLit(int colours) const {
        // Big lamp j must show frame j modulo the number of colours: with 7 colours lamps 0 and 7
        // both show frame 0 and lamp 8 shows frame 1. Small lamps only have to be lit.
        const TVRMarqueeLights& l = screen_->getLights();
        for (size_t j = 0; j < l.getBigLights().size(); ++j)
            if (l.bigFrameOf(j) != l.getBigLightFrames()[j % static_cast<size_t>(colours)].get())
                return false;
        for (size_t j = 0; j < l.getSmallLights().size(); ++j)
            if (!l.smallLit(j)) return false;
        return true;
    }
    // Looks at the big lamps only, so it says nothing about the small ones and is not the exact
    // opposite of lampsLit.
    bool lampsDark() const {
        const TVRMarqueeLights& l = screen_->getLights();
        for (size_t j = 0; j < l.getBigLights().size(); ++j)
            if (l.bigFrameOf(j) != l.getBigOffFrame()) return false;
        return true;
    }
    // Hands the codes straight to the settlement without turning the reels, so a test picks its
    // win. The result still depends on the bet in force: code 20 pays 20 at bet 1 and 40 at bet 2.
    int settleWin(std::initializer_list<int> codes) {
        std::vector<int> c(codes);
        screen_->settleCodes(c.data(), static_cast<int>(c.size()));
        return screen_->getLastWin();
    }
};

TEST_F(PlayScene, ButtonsMetersAndLinesByMachine) {
    struct Case {
        int machine;
        size_t menuItems;
        bool wideMeters;
    };
    // Animal and Pirates carry one menu item more than Classic and Fruit and show the bet and line
    // meters. The line item is asked for on all four, so on the other two it has to exist and be
    // hidden.
    for (Case c : {Case{LEVEL_CLASSIC, 6, false}, Case{LEVEL_FRUIT, 6, false}, Case{LEVEL_ANIMAL, 7, true},
                   Case{LEVEL_PIRATES, 7, true}}) {
        SCOPED_TRACE(c.machine);
        TVRPlayScene* s = open(c.machine);
        auto* menu = dynamic_cast<eng::Menu*>(s->getChildByName("menu"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getChildrenCount(), c.menuItems);
        for (const char* n : {"wonLabel", "coinLabel", "creditsLabel", "reel1", "reel2", "reel3"})
            EXPECT_TRUE(s->getChildByName(n) && s->getChildByName(n)->isVisible()) << n;
        EXPECT_EQ(s->getChildByName("betLabel")->isVisible(), c.wideMeters);
        EXPECT_EQ(s->getChildByName("lineLabel")->isVisible(), c.wideMeters);
        EXPECT_EQ(s->getLineItem()->isVisible(), c.wideMeters);
        EXPECT_EQ(s->getCreditsLabel()->getString(), "100000");
        EXPECT_EQ(app_->config->getcurrentLayer(), LAYER_PLAY);
    }
    TVRPlayScene* s = open(LEVEL_PIRATES);
    s->linePress(nullptr);
    s->linePress(nullptr);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(s->getLineSprite(i)->isVisible(), i <= 3) << i;
    EXPECT_EQ(s->getChildByName("betLabel")->getName(), "betLabel");
}

TEST_F(PlayScene, BetStepsAndButtonStatesFollowTheBalance) {
    // With 20 coins, bet 5 on 5 lines costs 25 and cannot be paid, so spin and bet max go off. The
    // coin and line buttons must stay on, or the player could never bring the stake down again.
    memory_->setCurrentCoinToday(20);
    TVRPlayScene* s = open(LEVEL_PIRATES);
    for (int i = 0; i < 3; ++i) s->coinPress(nullptr);  // 1 -> 2 -> 3 -> 5
    for (int i = 0; i < 4; ++i) s->linePress(nullptr);  // 1 -> 5
    EXPECT_EQ(s->getCoinLabel()->getString(), "5");
    EXPECT_FALSE(s->getSpinItem()->isEnabled());
    EXPECT_FALSE(s->getBetMaxItem()->isEnabled());
    EXPECT_TRUE(s->getCoinItem()->isEnabled());
    EXPECT_TRUE(s->getLineItem()->isEnabled());
    // The line count wraps after 5, so four presses go 1, 2, 3, 4. Now 4 lines at 5 cost exactly
    // the 20 coins held, and a stake equal to the balance is allowed.
    for (int i = 0; i < 4; ++i) s->linePress(nullptr);  // 5 -> 1 -> 4
    EXPECT_EQ(s->getPlay().lineCount, 4);
    EXPECT_TRUE(s->getSpinItem()->isEnabled());
}

TEST_F(PlayScene, LampsChaseFreezeOnAPressAndBlinkAfterAWin) {
    TVRPlayScene* s = open(LEVEL_PIRATES);
    EXPECT_FALSE(s->getLights().lightsStopped);
    // This press does two jobs: it freezes the lamps and raises the bet to 2, which is why code 20
    // pays 40 further down.
    s->coinPress(nullptr);
    EXPECT_TRUE(lampsLit(7));
    frames(10);
    EXPECT_TRUE(lampsLit(7)) << "the chase never starts again";
    // A win: the lamps stay lit for a second, then blink dark.
    EXPECT_EQ(settleWin({20}), 40);
    // The timer tells the two lit states apart: 0 means a win has just started the blink, -1 that
    // the lamps are frozen and no blink is running.
    EXPECT_EQ(s->getShineTimer(), 0);
    // 59 frames stay just inside the lit second. The 3 after them cross it at 60, with a little
    // room for rounding.
    frames(59);
    EXPECT_TRUE(lampsLit(7));
    frames(3);
    EXPECT_TRUE(lampsDark());
    // The next press freezes them lit again.
    ASSERT_TRUE(until([&] { return !s->isCountingUp(); }));
    s->coinPress(nullptr);
    EXPECT_TRUE(lampsLit(7));
    EXPECT_EQ(s->getShineTimer(), -1);
}

TEST_F(PlayScene, CountUpMovesTheMetersWhileTheRecordHoldsTheWin) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    // The balance is read before the win so that the meters and the record can each be compared
    // with it: after 30 frames the credits meter shows 30 more, the record already 100 more.
    const int before = memory_->getCurrentCoinToday();
    EXPECT_EQ(settleWin({100}), 100);
    EXPECT_EQ(memory_->getCurrentCoinToday(), before + 100) << "paid whole at settlement";
    // The count adds one coin a frame here, so 30 frames show 30.
    frames(30);
    EXPECT_EQ(s->getWonLabel()->getString(), "30");
    EXPECT_EQ(s->getCreditsLabel()->getString(), std::to_string(before + 30));
    EXPECT_EQ(memory_->getCurrentCoinToday(), before + 100);
    EXPECT_FALSE(s->getSpinItem()->isEnabled()) << "the menu is off while counting";
    frames(40);  // past one second the rest comes at once
    EXPECT_EQ(s->getWonLabel()->getString(), "100");
    EXPECT_EQ(s->getCreditsLabel()->getString(), std::to_string(before + 100));
    // One more frame lets the count finish after the meters are full. Only then does the menu come
    // back.
    frames(1);
    EXPECT_FALSE(s->isCountingUp());
    EXPECT_TRUE(s->getSpinItem()->isEnabled());
}

TEST_F(PlayScene, JackpotWithFreeSpinsEntersFreeSpinModeAfterItsFlash) {
    TVRPlayScene* s = open(LEVEL_PIRATES);
    // The bet button steps 1, 2, 3, 5, 10, 15, so five presses reach the top.
    for (int i = 0; i < 5; ++i) s->coinPress(nullptr);  // bet 15
    ASSERT_EQ(s->getPlay().betPerLine, 15);
    // The 5000 is paid as it stands although the bet is 15, unlike a small code such as 4, which
    // pays 40 at bet 10. Code 11 adds no coins and gives free spins.
    EXPECT_EQ(settleWin({5000, 11}), 5000);
    EXPECT_TRUE(s->isJackpotShowing());
    // The free spins are owed from the settlement on, but the mode itself starts only when the
    // jackpot flash is over. Between the two, the count is 3 and the flag is still false.
    EXPECT_FALSE(s->getPlay().inFreeSpins);
    EXPECT_EQ(s->getPlay().freeSpinsLeft, 3);
    // 90 frames are a second and a half, between the end of the count and the end of the flash.
    // The buttons must stay off here although the count no longer holds them.
    frames(90);  // the count is over after a second; the flash runs for two
    EXPECT_FALSE(s->isCountingUp());
    EXPECT_TRUE(s->isJackpotShowing());
    EXPECT_FALSE(s->getSpinItem()->isEnabled());
    EXPECT_FALSE(s->getBackItem()->isEnabled());
    ASSERT_TRUE(until([&] { return !s->isJackpotShowing(); }));
    EXPECT_TRUE(s->isFreeSpinShowing()) << "the free spins' own flash follows";
    EXPECT_TRUE(s->getPlay().inFreeSpins);
    auto* flashLabel = dynamic_cast<eng::LabelBMFont*>(s->getChildByName("freeSpinFlashLabel"));
    ASSERT_NE(flashLabel, nullptr);
    EXPECT_EQ(flashLabel->getString(), "3");
    ASSERT_TRUE(until([&] { return !s->isFreeSpinShowing(); }));
    ASSERT_NE(s->getFreeSpinLabel(), nullptr);
    EXPECT_EQ(s->getFreeSpinLabel()->getString(), "3");
    ASSERT_TRUE(idle());
    // The next spin is free and counted as free.
    const int coins = memory_->getCurrentCoinToday();
    const int history = memory_->getCoinWinLoseHistory();
    // The spin is taken off the counter at the press, not at the end of the spin, so the label can
    // be read at once.
    s->spinPress(s->getSpinItem());
    EXPECT_EQ(memory_->getCurrentCoinToday(), coins);
    EXPECT_EQ(memory_->getCoinWinLoseHistory(), history);
    EXPECT_EQ(s->getFreeSpinLabel()->getString(), "2");
}

TEST_F(PlayScene, LastFreeSpinRemovesTheCounter) {
    // An empty saved text is written before the machine opens, so that no earlier bet or free
    // spins are meant to come into the test.
    app_->gameStates->saveCurrentGameStates("classic_game_states", "");
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    settleWin({11});  // bet 1: one free spin
    ASSERT_TRUE(until([&] { return !s->isFreeSpinShowing(); }));
    ASSERT_TRUE(idle());
    // Nothing is moving any more, yet the coin button stays off: the bet cannot be changed while a
    // free spin is owed.
    EXPECT_TRUE(s->getCoinItem()->isEnabled() == false);
    const int coins = memory_->getCurrentCoinToday();
    s->spinPress(s->getSpinItem());
    EXPECT_EQ(memory_->getCurrentCoinToday(), coins);
    // Pressing for the last owed spin ends the mode straight away, while the reels still turn.
    // Banner and label must both be gone by then.
    EXPECT_FALSE(s->getPlay().inFreeSpins);
    EXPECT_EQ(s->getFreeSpinBanner(), nullptr);
    EXPECT_EQ(s->getChildByName("freeSpinLabel"), nullptr);
}

TEST_F(PlayScene, RestorePointRoundTripAndDamagedTexts) {
    {
        TVRPlayScene* s = open(LEVEL_PIRATES);
        // The play builds a state in which the restored values differ from a fresh screen's: bet
        // 10, 3 lines, a win on the meter and free spins left over.
        for (int i = 0; i < 4; ++i) s->coinPress(nullptr);  // bet 10
        s->linePress(nullptr);
        s->linePress(nullptr);  // 3 lines
        settleWin({4});         // 40
        ASSERT_TRUE(until([&] { return !s->isCountingUp(); }));
        settleWin({11});  // 3 free spins at bet 10
        ASSERT_TRUE(until([&] { return !s->isFreeSpinShowing(); }));
        s->spinPress(s->getSpinItem());
        ASSERT_TRUE(until([&] { return !s->isSpinning(); }));
        // The reels' result is not chosen here, so the spin may bring a win, more free spins or a
        // jackpot. The wait covers all three before the state is read.
        ASSERT_TRUE(
            until([&] { return !s->isCountingUp() && !s->isFreeSpinShowing() && !s->isJackpotShowing(); }));
        // Three were owed and one was used, which leaves 2 plus whatever the spin itself won.
        // Adding the tally keeps the check true for any result.
        ASSERT_EQ(s->getPlay().freeSpinsLeft, 2 + s->getLastTally().freeSpins);
    }
    TVRPlayScene* s = screen_;
    // The values are copied before back is pressed, because the screen they come from is replaced
    // by the selection.
    const int owed = s->getPlay().freeSpinsLeft;
    const std::string won = s->getWonLabel()->getString();
    std::string reelText = s->getReel(1)->getRestoreString()->str();
    s->backPress(nullptr);
    frames(2);
    ASSERT_TRUE(onSelection());
    TVRPlayScene* again = open(LEVEL_PIRATES);
    EXPECT_EQ(again->getPlay().betPerLine, 10);
    EXPECT_EQ(again->getPlay().lineCount, 3);
    EXPECT_EQ(again->getWonLabel()->getString(), won);
    EXPECT_TRUE(again->getPlay().inFreeSpins);
    EXPECT_EQ(again->getPlay().freeSpinsLeft, owed);
    ASSERT_NE(again->getFreeSpinLabel(), nullptr);
    EXPECT_EQ(again->getFreeSpinLabel()->getString(), std::to_string(owed));
    EXPECT_EQ(again->getReel(1)->getRestoreString()->str(), reelText);

    // Damaged machine parts restore nothing and say so.
    const std::string reels = "#" + reelText + "#" + reelText + "#" + reelText;
    // Each text is bad in its own way: the first has ten fields where the others have eleven, the
    // second holds a 16 as its tenth field, the third a 6 as its third, and the last a -2 as its
    // ninth.
    for (const char* part : {"10,40,3,30,0,1,0,1,2,10", "1,0,1,1,1,1,1,1,0,16,1", "1,0,6,1,1,1,1,1,0,1,6",
                             "1,0,1,1,1,1,1,1,-2,1,1"}) {
        SCOPED_TRACE(part);
        app_->gameStates->saveCurrentGameStates("pirates_game_states", part + reels);
        // The log is emptied for each text, so a message left by the text before cannot satisfy
        // the check.
        log_.clear();
        TVRPlayScene* d = open(LEVEL_PIRATES);
        EXPECT_EQ(d->getPlay().betPerLine, 1);
        EXPECT_EQ(d->getPlay().lineCount, 1);
        EXPECT_FALSE(d->getPlay().inFreeSpins);
        EXPECT_TRUE(log_.contains("nothing restored"));
    }
    // The coins-per-line meter free spins bet, and bets off the bet button
    // (4 on Animal and Fruit): refused, with the free spins they held.
    for (const char* part : {"999,0,1,5,1,0,1,1,3,5,1", "abc,0,1,5,1,0,1,1,3,5,1", "5,0,1,5,1,0,1,1,3,4,1"}) {
        SCOPED_TRACE(part);
        app_->gameStates->saveCurrentGameStates("fruit_game_states", part + reels);
        log_.clear();
        TVRPlayScene* f = open(LEVEL_FRUIT);
        EXPECT_EQ(f->getPlay().betPerLine, 1);
        EXPECT_FALSE(f->getPlay().inFreeSpins);
        // The ninth field of these texts says 3 free spins. They must not survive without a usable
        // bet to play them at, so the count goes back to 0 along with the mode.
        EXPECT_EQ(f->getPlay().freeSpinsLeft, 0);
        EXPECT_TRUE(log_.contains("bet button"));
    }
    // The same off-button bet on Animal, this time with no free spins in the text: it is refused
    // as well and the bet starts at 1.
    app_->gameStates->saveCurrentGameStates("animal_game_states", "4,0,1,4,1,1,1,1,0,4,1" + reels);
    TVRPlayScene* a = open(LEVEL_ANIMAL);
    EXPECT_EQ(a->getPlay().betPerLine, 1);
}

TEST_F(PlayScene, RestorePointIsSavedWhenTheAppGoesToTheBackground) {
    TVRPlayScene* s = open(LEVEL_ANIMAL);
    s->coinPress(nullptr);
    // Clearing the text first proves that what is read back was written on the way to the
    // background.
    app_->gameStates->saveCurrentGameStates("animal_game_states", "");
    app_->applicationDidEnterBackground();
    app_->applicationWillEnterForeground();
    const std::string text = app_->gameStates->loadCurrentGameStates("animal_game_states");
    // What stands before the first hash sign is the machine part, and its first field is the bet,
    // here 2 after one press.
    EXPECT_EQ(text.substr(0, text.find('#')), s->getRestoreString());
    EXPECT_EQ(text.substr(0, 2), "2,");
}

TEST_F(PlayScene, BackTwiceLeavesOnceAndTheKeyActsOnlyWhenTheScreenHasTheInput) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->backPress(nullptr);
    // The first press only takes effect on the next frame, so the second press and the key reach a
    // screen that is already leaving. The marker shows that neither of them writes the text again.
    app_->gameStates->saveCurrentGameStates("class_game_states", "marker");
    s->backPress(nullptr);
    backKey();
    EXPECT_EQ(app_->gameStates->loadCurrentGameStates("class_game_states"), "marker");
    frames(1);
    EXPECT_TRUE(onSelection());

    s = open(LEVEL_CLASSIC);
    s->settingPress(nullptr);
    EXPECT_EQ(app_->config->getcurrentLayer(), LAYER_PLAY_SETTINGS);
    ASSERT_NE(dialog<TVRSettingLayer>(), nullptr);
    dialog<TVRSettingLayer>()->closePress(nullptr);  // closes; input is back 0.3 s later
    EXPECT_EQ(app_->config->getcurrentLayer(), LAYER_PLAY);
    // The input pause of 0.3 s is 18 frames. The first key comes after 12 and must be ignored, the
    // second after 21 and must work.
    frames(12);
    backKey();
    frames(1);
    EXPECT_FALSE(onSelection()) << "the key is still paused 0.2 s after the dialog closed";
    frames(8);
    backKey();
    frames(1);
    EXPECT_TRUE(onSelection());

    s = open(LEVEL_FRUIT);
    s->playTablePress(nullptr);
    EXPECT_EQ(app_->config->getcurrentLayer(), LAYER_PAYTABLE);
    ASSERT_NE(dialog<TVRPaytableLayer>(), nullptr);
    EXPECT_NE(dialog<TVRPaytableLayer>()->getTopSprite(), nullptr);
    backKey();  // closes the paytable only
    frames(1);
    EXPECT_FALSE(onSelection());
    EXPECT_EQ(dialog<TVRPaytableLayer>(), nullptr);
    frames(25);
    backKey();
    frames(1);
    EXPECT_TRUE(onSelection());
}

// Closing a dialog leaves a delayed resume behind. If a second dialog opens within that delay, the
// old resume must not wake the screen beneath it, or one back key would close the dialog and leave
// the machine too.
TEST_F(PlayScene, ADialogOpenedWhileInputWaitsToResumeKeepsTheScreenPaused) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->settingPress(nullptr);
    dialog<TVRSettingLayer>()->closePress(nullptr);
    frames(6);  // 0.1 s: the screen's input is still waiting to come back
    s->settingPress(nullptr);
    ASSERT_NE(dialog<TVRSettingLayer>(), nullptr);
    // With the 6 frames before, 36 have passed since the first close, twice the 18 the resume
    // waits for, so a resume left running would have fired by now.
    frames(30);  // past the first close's 0.3 s
    backKey();   // the dialog's: it closes, and the screen must not hear the same key
    frames(1);
    EXPECT_EQ(dialog<TVRSettingLayer>(), nullptr);
    EXPECT_FALSE(onSelection());
}

TEST_F(PlayScene, PaytableWithoutHeaderClosesOnATapAfterDroppingIn) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->playTablePress(nullptr);
    TVRPaytableLayer* p = dialog<TVRPaytableLayer>();
    ASSERT_NE(p, nullptr);
    // Classic's page has no header sprite, while Fruit's has one, so code that uses the header has
    // to allow for null.
    EXPECT_EQ(p->getTopSprite(), nullptr);
    auto& d = eng::Director::instance().getEventDispatcher();
    d.injectTap(0, eng::Vec2(240, 400));  // during the drop-in: ignored
    frames(1);
    EXPECT_FALSE(p->isClosed());
    frames(60);
    EXPECT_FLOAT_EQ(p->getPageSprite()->getPositionY(), p->getPageRestY());
    // Pulled down: it stays at rest; pushed up: it stops at its highest place.
    const float rest = p->getPageRestY();
    const float h = 800, pageH = p->getPageSprite()->getContentSize().height;
    // The page may rise by its height difference to the screen, cut to whole units, plus a quarter
    // of the screen. A page 1000.5 high could rise 200 + 200 = 400 above its rest.
    const float highest = rest + static_cast<float>(static_cast<int>(std::fabs(h - pageH))) + h / 4;
    d.injectTouchBegan(0, eng::Vec2(240, 400));
    d.injectTouchMoved(0, eng::Vec2(240, 300));
    EXPECT_FLOAT_EQ(p->getPageSprite()->getPositionY(), rest);
    float y = 300;
    // 200 moves of 30 make 6000 units, far beyond any page's room. The checks then accept a stop
    // on the limit or less than one move short of it.
    for (int i = 0; i < 200; ++i) d.injectTouchMoved(0, eng::Vec2(240, y += 30));
    EXPECT_LE(p->getPageSprite()->getPositionY(), highest);
    EXPECT_GT(p->getPageSprite()->getPositionY(), highest - 30);
    d.injectTouchEnded(0, eng::Vec2(240, y));
    // The wait gives a close wrongly started by the drag time to finish, so the page still being
    // there means something.
    frames(40);
    EXPECT_NE(dialog<TVRPaytableLayer>(), nullptr) << "a drag is no tap";
    d.injectTap(0, eng::Vec2(240, 400));
    frames(40);
    EXPECT_EQ(dialog<TVRPaytableLayer>(), nullptr);
    EXPECT_EQ(app_->config->getcurrentLayer(), LAYER_PLAY);
    EXPECT_TRUE(s->getSpinItem()->isEnabled());
}

TEST_F(PlayScene, LevelUpOneLevelPerFrameWithItsDialog) {
    // Leaving level 1 takes 1000, so 2600 gives level 2 with 1600 carried over. The remainder is
    // kept, not reset to zero.
    memory_->setExp(2600);
    TVRPlayScene* s = open(LEVEL_CLASSIC);  // its first frame takes the level
    EXPECT_EQ(memory_->getLevel(), 2);
    EXPECT_EQ(memory_->getExp(), 1600);
    frames(1);
    EXPECT_EQ(memory_->getLevel(), 2);
    ASSERT_NE(dialog<TVRCongrateLayer>(), nullptr);
    EXPECT_FALSE(s->getSpinItem()->isEnabled());
    // Its back key closes the dialog without reaching the machine screen.
    backKey();
    frames(1);
    EXPECT_EQ(dialog<TVRCongrateLayer>(), nullptr);
    EXPECT_FALSE(onSelection());
    EXPECT_TRUE(s->getSpinItem()->isEnabled());
    // 20 frames pass the 0.3 s input pause, so the next back key is the machine screen's again.
    frames(20);
    backKey();
    frames(1);
    EXPECT_TRUE(onSelection());
}

TEST_F(PlayScene, OnlyTheLevelsThatOpenAMachineCongratulate) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    const rules::LevelThresholds t = rules::levelThresholdsOf(*app_->config);
    for (int from = 1; from <= 7; ++from) {
        memory_->setLevel(from);
        // The experience is exactly the threshold, which must be enough, and too little for a
        // second level. The level is taken by a direct call, so each step of the loop makes one.
        memory_->setExp(rules::levelThreshold(from, t));
        s->enterNextLevel();
        ASSERT_EQ(memory_->getLevel(), from + 1);
        const bool opens = from + 1 == 2 || from + 1 == 4 || from + 1 == 6;
        TVRCongrateLayer* d = dialog<TVRCongrateLayer>();
        EXPECT_EQ(d != nullptr, opens) << "level " << from + 1;
        if (d) d->okPress(nullptr);
        // The pause lets the dialog close and the input return, so a dialog found in the next
        // round belongs to that round.
        frames(20);
    }
}

TEST_F(PlayScene, ALevelUpOpeningAMachineAlreadyBoughtSaysSo) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    const rules::LevelThresholds t = rules::levelThresholdsOf(*app_->config);
    memory_->setLevelUnlock(LEVEL_ANIMAL, true);  // bought at level 3
    // Level 2 opens a machine that was not bought and level 4 opens the one that was, so the same
    // dialog is seen with the flag off and on.
    for (int from : {1, 3}) {
        memory_->setLevel(from);
        memory_->setExp(rules::levelThreshold(from, t));
        s->enterNextLevel();
        TVRCongrateLayer* d = dialog<TVRCongrateLayer>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->isAlreadyOpen(), from == 3) << "level " << from + 1;
        d->okPress(nullptr);
        frames(20);
    }
}

TEST_F(PlayScene, TheHighScoreFollowsTheBalanceEveryFrameAndNeverFalls) {
    open(LEVEL_CLASSIC);
    // The balance is changed in the record alone, with no spin or settlement, so only the
    // per-frame check can raise the high score.
    memory_->setCurrentCoinToday(123456);  // a purchase credited, say
    frames(1);
    EXPECT_EQ(memory_->getHeightScores(), 123456);
    memory_->setCurrentCoinToday(50);
    frames(1);
    EXPECT_EQ(memory_->getHeightScores(), 123456);
}

TEST_F(PlayScene, LevelUpDuringAWinBlinkLeavesTheLampsLit) {
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->coinPress(nullptr);
    settleWin({20});
    // The level-up has to come while the lamps are dark. In the lit half, a blink that merely
    // stopped would look the same as one properly relit.
    ASSERT_TRUE(until([&] { return lampsDark(); }));  // the blink's dark half
    memory_->setExp(1000);
    s->enterNextLevel();
    ASSERT_NE(dialog<TVRCongrateLayer>(), nullptr);
    EXPECT_EQ(s->getShineTimer(), -1);
    EXPECT_TRUE(lampsLit(7));
    dialog<TVRCongrateLayer>()->okPress(nullptr);
    // The count must be over before the spin, since the menu is off until then. The lamps are
    // checked again during the spin to show that the old blink does not come back.
    ASSERT_TRUE(until([&] { return !s->isCountingUp(); }));
    s->spinPress(s->getSpinItem());
    frames(5);
    EXPECT_TRUE(lampsLit(7));
}

TEST_F(PlayScene, ShakeIsHeldBackDuringASpinAndNeedsTheMaximumStake) {
    memory_->setIsShark(true);
    // One coin short of the maximum stake of 15 x 5 = 75. The refused shake must also leave the
    // bet at 1 and not raise it halfway.
    memory_->setCurrentCoinToday(74);
    TVRPlayScene* s = open(LEVEL_PIRATES);
    const eng::Acceleration hard{0, 2.0, 0, 0};
    s->onAcceleration(hard, nullptr);
    frames(2);
    EXPECT_FALSE(s->isSpinning()) << "74 coins do not cover 15 x 5";
    EXPECT_EQ(s->getPlay().betPerLine, 1);
    // The same shake with enough coins sets bet and lines to their maximum by itself and takes the
    // 75 coins as the spin starts.
    memory_->setCurrentCoinToday(1000);
    s->onAcceleration(hard, nullptr);
    frames(1);
    EXPECT_TRUE(s->isSpinning());
    EXPECT_EQ(s->getPlay().betPerLine, 15);
    EXPECT_EQ(s->getPlay().lineCount, 5);
    EXPECT_EQ(memory_->getCurrentCoinToday(), 1000 - 75);
    // The flag stays up until the next reading: the end of the spin waits for it.
    frames(300);
    EXPECT_TRUE(s->isSpinning());
    EXPECT_EQ(s->getSettledSpins(), 0);
    s->onAcceleration(eng::Acceleration{0, 0, -1, 0}, nullptr);  // at rest
    ASSERT_TRUE(until([&] { return !s->isSpinning(); }));
    EXPECT_EQ(s->getSettledSpins(), 1);
    // However long the flag held the spin up, it is settled and counted once.
    EXPECT_EQ(memory_->getPlayCountHistory(), 1);
}

TEST_F(PlayScene, OutOfCoinsOncePerVisitAndNotWithFreeSpinsOwed) {
    memory_->setCurrentCoinToday(0);
    // A bonus taken just now leaves the full hour to wait, so the dialog cannot close by itself in
    // the first frames.
    memory_->setLastBonusTime(static_cast<int>(kNow));
    app_->BuyReturnSign = 1;  // a purchase made elsewhere before
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    frames(2);
    ASSERT_TRUE(s->isBrokeShown());
    TVRBrokeLayer* broke = dialog<TVRBrokeLayer>();
    ASSERT_NE(broke, nullptr) << "a purchase flag from elsewhere does not close it";
    // Opening the dialog resets the flag, so only a purchase completed while it is up can close
    // it.
    EXPECT_EQ(app_->BuyReturnSign, 0);
    // The hour ends and a purchase completes in the same frame: one callback, once.
    struct Counter : TVRBrokeLayerDelegate {
        int closed = 0, chose = 0;
        // The raised count is also the return value, which is therefore true on every call. The
        // counter outlives the dialog, which is closed before the test ends.
        bool TVRBrokeLayerDidDissmiss(TVRBrokeLayer*) override { return ++closed; }
        bool TVRBrokeLayerToChoseLayer(TVRBrokeLayer*) override { return ++chose; }
    } counter;
    broke->setDelegate(&counter);
    // The clock counts in microseconds. An hour is 3600000000 of them, more than a 32-bit int can
    // hold, so the product is made in 64 bits.
    eng::Clock::advance(int64_t(3600) * 1000000);
    app_->BuyReturnSign = 1;
    frames(3);
    EXPECT_EQ(counter.closed + counter.chose, 1);
    EXPECT_EQ(dialog<TVRBrokeLayer>(), nullptr);
    frames(3);
    EXPECT_EQ(dialog<TVRBrokeLayer>(), nullptr) << "once per visit";

    memory_->setCurrentCoinToday(10);
    app_->gameStates->saveCurrentGameStates("fruit_game_states", "");
    TVRPlayScene* f = open(LEVEL_FRUIT);
    f->coinPress(nullptr);
    // The balance drops to zero and the free spin is won with no frame between, so the screen
    // never sees an empty balance with nothing owed.
    memory_->setCurrentCoinToday(0);
    // Free spins owed: no dialog.
    settleWin({11});  // bet 2 on Fruit: one free spin
    frames(3);
    EXPECT_FALSE(f->isBrokeShown());
    EXPECT_EQ(dialog<TVRBrokeLayer>(), nullptr);
}

TEST_F(PlayScene, BrokeChoicesLeaveForTheSelection) {
    memory_->setCurrentCoinToday(0);
    memory_->setLastBonusTime(static_cast<int>(kNow - 3600));
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    frames(3);  // opened, then the hour is over at its first frame
    EXPECT_TRUE(onSelection());
    // The selection screen's first frame took the flag and paid the hourly bonus.
    frames(1);
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
    // The balance started at 0, so being equal to one reward also shows that the bonus was paid
    // only once.
    EXPECT_EQ(memory_->getCurrentCoinToday(), app_->config->getrewardPerHour());
    (void)s;
}

}  // namespace

namespace {

// Checks the keyboard spin and play with an emptied machine table. Its key helper sends press and
// release together for any key code, so no key is left held between steps.
class PlaySceneInput : public play_test::PlaySceneFixture {
protected:
    void key(int code) {
        auto& d = eng::Director::instance().getEventDispatcher();
        d.injectKeyPressed(code);
        d.injectKeyReleased(code);
    }
};

TEST_F(PlaySceneInput, SpaceSpinsOnlyWhenTheSpinButtonTakesAPress) {
    TVRPlayScene* s = open(LEVEL_ANIMAL);
    key(eng::kKeySpace);
    EXPECT_TRUE(s->isSpinning());
    // Read after the first spin has taken its stake, so any further change would come from the
    // second key press.
    const int coins = memory_->getCurrentCoinToday();
    key(eng::kKeySpace);  // during the spin: the button is off
    EXPECT_EQ(memory_->getCurrentCoinToday(), coins);
    ASSERT_TRUE(idle());
    s->settingPress(nullptr);
    key(eng::kKeySpace);
    EXPECT_FALSE(s->isSpinning()) << "a dialog has the input";
}

TEST_F(PlaySceneInput, AShortPaytableOrAnEmptyStripKeepsTheScreenPlayable) {
    // The config is emptied before the machine opens, so the screen is built on a table without
    // pay entries. The spin must still end, pay 0 and count as played.
    app_->config->classicTable.payTable = eng::adopt(new eng::Array());
    TVRPlayScene* s = open(LEVEL_CLASSIC);
    s->spinPress(s->getSpinItem());
    ASSERT_TRUE(idle());
    EXPECT_EQ(s->getLastWin(), 0);
    EXPECT_EQ(memory_->getPlayCountHistory(), 1);

    // A reference, so the change reaches the config that the next opened screen uses. The count of
    // 2 at the end includes the Classic spin before it.
    MachineTable& fruit = app_->config->fruitTable;
    fruit.symbolIds = eng::adopt(new eng::Array());
    fruit.symbolNames = eng::adopt(new eng::Array());
    fruit.m = 0;
    TVRPlayScene* f = open(LEVEL_FRUIT);
    f->spinPress(f->getSpinItem());
    ASSERT_TRUE(idle());
    EXPECT_EQ(memory_->getPlayCountHistory(), 2);
}

// A ten-digit balance is drawn smaller to fit the credits box, its right
// edge where the meter's right edge always is, and stays so as it changes;
// a seven-digit win fits the win box.
TEST_F(PlayScene, ATenDigitBalanceFitsTheCreditsBox) {
    for (int machine : rules_test::kMachines) {
        SCOPED_TRACE(machine);
        memory_->setCurrentCoinToday(1234567890);
        TVRPlayScene* s = open(machine);
        const std::string m = rules::factsOf(machine).name;
        const float box = TVRNodes::position(m + "_fit_credits").x;
        const float right = TVRNodes::position(m + "_label_credits").x;
        // Ten digits, the largest value an int can hold, then two digits. The order matters: the
        // short balance comes last, so the size check after the loop shows that the shrinking is
        // undone.
        for (int balance : {1234567890, 2147483647, 99}) {
            memory_->setCurrentCoinToday(balance);
            frames(2);
            eng::LabelBMFont* l = s->getCreditsLabel();
            ASSERT_EQ(l->getString(), std::to_string(balance));
            EXPECT_LE(l->getBoundingBox().size.width, box + 0.01f) << balance;
            EXPECT_NEAR(l->getBoundingBox().maxX(), right, 0.01f) << balance;
        }
        EXPECT_EQ(s->getCreditsLabel()->getScaleX(), 1.0f) << "a short balance is drawn at full size";
        // The text is set on the label directly and measured with no frame in between, so the fit
        // has to happen as the text changes. The 0.01 allows for float rounding.
        s->getWonLabel()->setString("1234567");
        EXPECT_LE(s->getWonLabel()->getBoundingBox().size.width,
                  TVRNodes::position(m + "_fit_won").x + 0.01f);
    }
}

}  // namespace
