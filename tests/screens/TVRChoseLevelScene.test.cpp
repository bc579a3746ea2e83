// The machine selection screen and its carousel and dialogs: tap against drag
// at the threshold, locked and unlocked machines, unlock at the price and one
// coin short, the exchange and its count-down, the bonus clock, the automatic
// bonus, the back key in every state, a purchase while the screen is up.
#include "screens/TVRChoseLevelScene.h"

#include "ScreenTestSupport.h"
#include "app/TVRNodes.h"
#include "engine/Button.h"
#include "play/TVRPlayScene.h"
#include "screens/TVRMainScene.h"

using screen_test::ScreenFixture;

namespace {

class SelectionTest : public ScreenFixture {
protected:
    TVRChoseLevelScene* selection() { return screen<TVRChoseLevelScene>(); }
    // Launches and opens the selection screen.
    TVRChoseLevelScene* open() {
        launch();
        screen<TVRMainScene>()->playPress(nullptr);
        frames(2);
        EXPECT_NE(selection(), nullptr);
        return selection();
    }
    // Rebuilds the selection screen (after changing the record).
    TVRChoseLevelScene* reopen() {
        eng::Director::instance().replaceScene(TVRChoseLevelScene::scene());
        frames(1);
        return selection();
    }
    eng::Vec2 centreOf(eng::Node* n) {
        eng::Size s = n->getContentSize();
        return n->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    }
    std::string label(const char* name) {
        auto* l = dynamic_cast<eng::LabelBMFont*>(findByName(selection(), name));
        return l ? l->getString() : "?";
    }
    static eng::Node* findByName(eng::Node* root, const std::string& name) {
        if (!root) return nullptr;
        if (root->getName() == name) return root;
        for (eng::Node* c : root->getChildren())
            if (eng::Node* n = findByName(c, name)) return n;
        return nullptr;
    }
    void pressButton(const char* name) {
        auto* b = dynamic_cast<eng::Button*>(findByName(find<TVRChoseLevelUnlockLayer>(), name));
        ASSERT_NE(b, nullptr) << name;
        tap(centreOf(b));
    }
};

TEST_F(SelectionTest, ATapUnderFivePointsAStepOpensAMachineFiveIsADrag) {
    open();
    eng::Vec2 classic = centreOf(selection()->getCarousel()->getPicture(LEVEL_CLASSIC));
    const float stripY = selection()->getCarousel()->getMachineStrip()->getPositionY();
    // A step of exactly 5 points up turns the touch into a drag: nothing opens.
    input().injectTouchBegan(1, classic);
    input().injectTouchMoved(1, classic + eng::Vec2(0, 5));
    input().injectTouchEnded(1, classic + eng::Vec2(0, 5));
    frames(1);
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(selection()->getCarousel()->getMachineStrip()->getPositionY(), stripY + 5);
    // A drag that would pull the strip's top below the window's top is ignored.
    input().injectTouchBegan(1, classic);
    input().injectTouchMoved(1, classic + eng::Vec2(0, -30));
    input().injectTouchEnded(1, classic + eng::Vec2(0, -30));
    EXPECT_EQ(selection()->getCarousel()->getMachineStrip()->getPositionY(), stripY + 5);
    frames(1);

    // Steps of 4.9 points stay a tap: Classic opens.
    classic = centreOf(selection()->getCarousel()->getPicture(LEVEL_CLASSIC));
    input().injectTouchBegan(1, classic);
    input().injectTouchMoved(1, classic + eng::Vec2(0, 4.9f));
    input().injectTouchMoved(1, classic + eng::Vec2(0, 9.8f));
    input().injectTouchEnded(1, classic + eng::Vec2(0, 9.8f));
    frames(1);
    EXPECT_NE(screen<TVRPlayScene>(), nullptr);
    EXPECT_EQ(app_->getPlayType(), LEVEL_CLASSIC);
}

TEST_F(SelectionTest, LockedMachinesOfferTheirUnlockUnlockedOnesOpen) {
    open();
    auto* carousel = selection()->getCarousel();
    EXPECT_NE(carousel->getLock(LEVEL_FRUIT), nullptr);
    EXPECT_NE(carousel->getLock(LEVEL_FRUIT)->getParent(), nullptr);
    tap(centreOf(carousel->getPicture(LEVEL_FRUIT)));
    TVRChoseLevelUnlockLayer* unlock = find<TVRChoseLevelUnlockLayer>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_EQ(unlock->getMachine(), LEVEL_FRUIT);
    EXPECT_EQ(currentLayer(), LAYER_UNLOCK);
    EXPECT_FALSE(carousel->isTouchEnabled());
    // The back key closes it and tells the screen.
    backKey();
    EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_CHOOSE);
    EXPECT_TRUE(carousel->isTouchEnabled());
    frames(1);

    // Unlocked by level: no lock, the tap opens it.
    record().setLevel(2);
    carousel = reopen()->getCarousel();
    EXPECT_EQ(carousel->getLock(LEVEL_FRUIT)->getParent(), nullptr);
    tap(centreOf(carousel->getPicture(LEVEL_FRUIT)));
    frames(1);
    EXPECT_NE(screen<TVRPlayScene>(), nullptr);
    EXPECT_EQ(app_->getPlayType(), LEVEL_FRUIT);
}

// A machine whose list gives nothing to play shows greyed; a tap on it opens
// nothing and offers no unlock, so nothing is staked or paid.
TEST_F(SelectionTest, AMachineThatCannotBePlayedShowsUnavailableAndDoesNotOpen) {
    open();
    record().setCurrentCoinToday(9000);
    app_->config->classicTable = MachineTable();
    app_->config->animalTable.payTable = eng::Array::create();
    auto* carousel = reopen()->getCarousel();
    for (int m : {LEVEL_CLASSIC, LEVEL_ANIMAL}) {
        EXPECT_EQ(carousel->getPicture(m)->getColor(), TVRChoseLevelScrollLayer::kUnavailableTint) << m;
        if (m == LEVEL_CLASSIC) {
            tap(centreOf(carousel->getPicture(m)));
        } else {
            carousel->animalPress(nullptr);  // (below the window: its press, as a tap there gives)
        }
        frames(2);
        EXPECT_EQ(screen<TVRPlayScene>(), nullptr) << m;
        EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr) << m;
        EXPECT_TRUE(carousel->isTouchEnabled()) << m;
    }
    EXPECT_EQ(record().getCurrentCoinToday(), 9000);
    EXPECT_FALSE(carousel->getPicture(LEVEL_FRUIT)->getColor() == TVRChoseLevelScrollLayer::kUnavailableTint);
}

TEST_F(SelectionTest, UnlockAtExactlyThePriceOneCoinShortShowsTheBuyPage) {
    open();
    record().setCurrentCoinToday(5499);
    selection()->TVRChoseLevelScrollDisableMenu(false, LEVEL_FRUIT);
    pressButton("unlockButton");
    TVRChoseLevelUnlockLayer* unlock = find<TVRChoseLevelUnlockLayer>();
    ASSERT_NE(unlock, nullptr);
    EXPECT_TRUE(unlock->isBuyPage());
    auto* missing = dynamic_cast<eng::LabelBMFont*>(unlock->getChildByName("missingLabel"));
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getString(), "1");
    // Buy goes back to the unlock page; a purchase of one coin, and the unlock works.
    pressButton("buyButton");
    EXPECT_FALSE(unlock->isBuyPage());
    app_->onPaySuccess(1, "T-1", "coins_1");
    pressButton("unlockButton");
    EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr);
    EXPECT_EQ(record().getCurrentCoinToday(), 0);
    EXPECT_TRUE(record().isLevelUnlock(LEVEL_FRUIT));
    EXPECT_EQ(selection()->getCarousel()->getLock(LEVEL_FRUIT), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_CHOOSE);

    // Closing the buy page closes the whole dialog.
    selection()->TVRChoseLevelScrollDisableMenu(false, LEVEL_ANIMAL);
    pressButton("unlockButton");
    pressButton("closeButton");
    EXPECT_EQ(find<TVRChoseLevelUnlockLayer>(), nullptr);
    EXPECT_FALSE(record().isLevelUnlock(LEVEL_ANIMAL));
}

TEST_F(SelectionTest, TheExchangeCreditsCoinsOnceAndCountsTheExperienceDown) {
    open();
    record().setLevel(3);  // below its threshold of 3000, so the level check leaves the experience alone
    struct Case {
        int exp, coins, rest;
    };
    for (Case c : {Case{99, 0, 99}, Case{100, 1, 0}, Case{1234, 12, 34}}) {
        record().setExp(c.exp);
        record().setCurrentCoinToday(1000);
        reopen()->exchangePress(nullptr);
        EXPECT_EQ(currentLayer(), LAYER_EXCHANGE);
        EXPECT_TRUE(eng::Director::instance().isPaused());
        TVRExchangeLayer* ex = find<TVRExchangeLayer>();
        ASSERT_NE(ex, nullptr);
        EXPECT_EQ(ex->getCanExchange(), c.coins > 0) << c.exp;
        ex->okPress(nullptr);
        if (c.coins > 0) {
            EXPECT_EQ(ex->getExchangedCoins(), c.coins);
            ex->okPress(nullptr);  // page three's OK closes it
        }
        EXPECT_EQ(find<TVRExchangeLayer>(), nullptr) << c.exp;
        EXPECT_FALSE(eng::Director::instance().isPaused());
        EXPECT_EQ(currentLayer(), LAYER_CHOOSE);
        EXPECT_EQ(record().getExp(), c.rest) << c.exp;
        EXPECT_EQ(record().getCurrentCoinToday(), 1000 + c.coins) << c.exp;
        if (c.coins == 12) {
            frames(60);  // mid count-down: the buttons and the back key wait
            EXPECT_EQ(selection()->getShownExp(), 1234 - 600);
            seconds(0.35f);
            backKey();
            frames(1);
            EXPECT_NE(selection(), nullptr) << "the back button is off during the count-down";
            frames(50);
            EXPECT_EQ(selection()->getExchangePending(), -1);
            EXPECT_EQ(selection()->getShownExp(), 34);
        }
        frames(30);
        EXPECT_EQ(record().getCurrentCoinToday(), 1000 + c.coins) << "credited once";
    }
}

TEST_F(SelectionTest, TheBonusClockAroundTheHourAndWithTheClockSetBack) {
    open();
    record().setCurrentCoinToday(1000);
    struct Case {
        int elapsed;
        const char* text;
        bool offered;
    };
    for (Case c : {Case{3540, "01", false}, Case{3599, "00", false}, Case{3600, "00", false},
                   Case{3601, "00", true}, Case{-86400, "60", false}}) {
        // On the bonus's own clock (the wall clock where this launch began).
        record().setLastBonusTime(record().bonusClockNow() - c.elapsed);
        reopen();
        auto* clockItem = findByName(selection(), "clockItem");
        EXPECT_EQ(label("timeLabel"), c.text) << c.elapsed;
        EXPECT_EQ(clockItem->isVisible(), c.offered) << c.elapsed;
    }
    // A bonus time a day ahead (the clock went back after it): the bonus's
    // clock moved up to it, the stored time stays.
    EXPECT_EQ(record().getLastBonusTime(), record().bonusClockNow());
    EXPECT_GE(record().getLastBonusTime(), eng::Clock::nowSeconds() + 86400);

    record().setLastBonusTime(record().bonusClockNow() - 3601);
    reopen();
    frames(2);
    selection()->clockPress(nullptr);
    EXPECT_EQ(record().getCurrentCoinToday(), 1200);
    EXPECT_EQ(record().getLastBonusTime(), record().bonusClockNow());
    EXPECT_EQ(label("timeLabel"), "60");
    const eng::Vec2 clockAt = findByName(selection(), "clockSprite")->getPosition();
    frames(20);  // the clock's shake is over and it is back in its place
    EXPECT_FALSE(findByName(selection(), "clockItem")->isVisible());
    EXPECT_EQ(findByName(selection(), "clockSprite")->getPosition(), clockAt);
}

// From 2038 on the bonus's time keeps its bits: one payment, then the hour.
TEST_F(SelectionTest, PastTheYear2038ABonusIsPaidOnceAnHour) {
    eng::Clock::setManualSeconds(2147483700);
    open();
    record().setCurrentCoinToday(1000);
    record().setLastBonusTime(record().bonusClockNow() - 3601);
    for (int tap = 0; tap < 10; ++tap) {
        reopen();
        frames(2);
        if (findByName(selection(), "clockItem")->isVisible()) selection()->clockPress(nullptr);
    }
    EXPECT_EQ(record().getCurrentCoinToday(), 1200);
    EXPECT_EQ(record().getLastBonusTime(), record().bonusClockNow());
    EXPECT_GT(record().getLastBonusTime(), int64_t(INT32_MAX));
    EXPECT_EQ(label("timeLabel"), "60");
}

TEST_F(SelectionTest, TheOutOfCoinsRefillIsPaidExactlyOnce) {
    open();
    record().setCurrentCoinToday(0);
    record().setLastBonusTime(static_cast<int>(eng::Clock::nowSeconds()));  // whatever the clock says
    app_->setisBrokeAutoAddCoin(true);
    reopen();
    frames(10);
    EXPECT_FALSE(app_->getisBrokeAutoAddCoin());
    EXPECT_EQ(record().getCurrentCoinToday(), 200);
    EXPECT_EQ(label("coinLabel"), "200");
}

TEST_F(SelectionTest, TheBackKeyActsOnlyWithoutADialog) {
    open();
    selection()->exchangePress(nullptr);
    backKey();  // closes the exchange dialog only
    frames(1);
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_CHOOSE);
    backKey();  // within 0.3 s: still paused
    frames(1);
    ASSERT_NE(selection(), nullptr);
    seconds(0.35f);
    backKey();
    frames(1);
    EXPECT_NE(screen<TVRMainScene>(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_HOME);
}

TEST_F(SelectionTest, APurchaseWhileTheScreenIsUpShowsOnTheNextFrame) {
    open();
    int before = record().getCurrentCoinToday();
    app_->onPaySuccess(500, "T-2", "coins_500");
    frames(1);
    EXPECT_EQ(record().getCurrentCoinToday(), before + 500);
    EXPECT_EQ(label("coinLabel"), std::to_string(before + 500));
}

TEST_F(SelectionTest, ALevelReachedHereThatOpensAMachineIsCongratulated) {
    open();
    record().setExp(1000);  // level 1's threshold
    reopen();
    EXPECT_EQ(record().getLevel(), 2);
    EXPECT_EQ(record().getExp(), 0);
    EXPECT_EQ(label("levelLabel"), "2");
    EXPECT_EQ(label("expLabel"), "0");
    ASSERT_NE(find<TVRCongrateLayer>(), nullptr);
    EXPECT_EQ(selection()->getCarousel()->getLock(LEVEL_FRUIT), nullptr);
    EXPECT_FALSE(selection()->getCarousel()->isTouchEnabled());
    backKey();  // closes the congratulation only
    frames(1);
    EXPECT_EQ(find<TVRCongrateLayer>(), nullptr);
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(currentLayer(), LAYER_CHOOSE);
    tap(centreOf(selection()->getCarousel()->getPicture(LEVEL_FRUIT)));
    frames(1);
    EXPECT_NE(screen<TVRPlayScene>(), nullptr);

    // Level 3 opens nothing: no congratulation.
    record().setLevel(2);
    record().setExp(2000);
    reopen();
    EXPECT_EQ(record().getLevel(), 3);
    EXPECT_EQ(find<TVRCongrateLayer>(), nullptr);
}

// A record whose experience spans several thresholds (experience 6000 at
// level 1): one congratulation at a time, lowest level first, and nothing of
// the screen is live under any of them.
TEST_F(SelectionTest, SeveralLevelsAtOnceAreCongratulatedOneAtATimeWithNothingLiveUnder) {
    open();
    record().setLevel(1);
    record().setExp(6000);
    reopen();
    auto nothingLive = [this] {
        TVRChoseLevelScene* s = selection();
        for (const char* name : {"backItem", "exchangeItem", "clockItem", "shoppingCarItem"}) {
            auto* item = dynamic_cast<eng::MenuItem*>(findByName(s, name));
            if (!item || item->isEnabled()) return false;
        }
        return !s->getCarousel()->isTouchEnabled();
    };
    std::vector<int> shown;
    for (int round = 0; round < 4 && find<TVRCongrateLayer>(); ++round) {
        frames(3);  // the levels still to take are taken meanwhile
        int up = 0;
        for (eng::Node* n : selection()->getChildren()) up += dynamic_cast<TVRCongrateLayer*>(n) != nullptr;
        EXPECT_EQ(up, 1) << "one congratulation at a time";
        shown.push_back(find<TVRCongrateLayer>()->getLevel());
        EXPECT_TRUE(nothingLive()) << "under level " << shown.back();
        backKey();  // the dialog's: closes it only
        frames(1);
        EXPECT_NE(selection(), nullptr);
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 4}));
    EXPECT_EQ(find<TVRCongrateLayer>(), nullptr);
    EXPECT_TRUE(selection()->getCarousel()->isTouchEnabled());
    EXPECT_TRUE(dynamic_cast<eng::MenuItem*>(findByName(selection(), "exchangeItem"))->isEnabled());
    frames(20);  // the screen's own keys come back 0.3 s after the last dialog
    backKey();
    frames(1);
    EXPECT_NE(screen<TVRMainScene>(), nullptr);
}

TEST_F(SelectionTest, DamagedRecordValuesStillGiveAWorkingScreen) {
    open();
    record().setExp(-50);
    record().saveCurrentGameStates("level_current", "9");
    record().setLastBonusTime(0);
    log_.clear();
    reopen();
    frames(2);
    ASSERT_NE(selection(), nullptr);
    EXPECT_TRUE(log_.contains("SELECTION: the record holds experience -50 below 0; shown as it is"));
    EXPECT_EQ(record().getExp(), -50) << "nothing reset";
    EXPECT_EQ(label("timeLabel"), "00");
    backKey();
    frames(1);
    EXPECT_NE(screen<TVRMainScene>(), nullptr);
}

// An eight- or ten-digit balance fits the coin box; a two-digit goods number its badge.
TEST_F(SelectionTest, WideFiguresShrinkIntoTheirBoxes) {
    open();
    const float box = TVRNodes::position("choose_fit_coin").x;
    const float right = TVRNodes::position("choose_label_coin").x;
    auto* coins = dynamic_cast<eng::LabelBMFont*>(findByName(selection(), "coinLabel"));
    ASSERT_NE(coins, nullptr);
    for (int balance : {12345678, 1234567890}) {
        record().setCurrentCoinToday(balance);
        frames(1);
        EXPECT_EQ(coins->getString(), std::to_string(balance));
        EXPECT_LE(coins->getBoundingBox().size.width, box + 0.01f) << balance;
        EXPECT_NEAR(coins->getBoundingBox().maxX(), right, 0.01f) << balance;
    }
    app_->GoodsItemNumber = 12;
    frames(1);
    auto* goods = dynamic_cast<eng::LabelBMFont*>(findByName(selection(), "goodsLabel"));
    eng::Node* badge = findByName(selection(), "goodsBadge");
    ASSERT_TRUE(goods && badge);
    EXPECT_EQ(goods->getString(), "12");
    EXPECT_LE(goods->getBoundingBox().size.width, TVRNodes::position("chosepage_fit_goods").x + 0.01f);
    EXPECT_LE(goods->getBoundingBox().size.width, badge->getContentSize().width);
}

}  // namespace
