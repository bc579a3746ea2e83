#include "screens/dialogs/TVRBrokeLayer.h"

#include "play/PlaySceneTestSupport.h"
#include "screens/dialogs/TVRCongrateLayer.h"

namespace {

using play_test::kNow;

// Each callback returns its new count, which converts to true, so the tests can tell one call from
// a repeated one.
struct Listener : TVRBrokeLayerDelegate, TVRCongrateLayerDelegate {
    int dismissed = 0, chose = 0, congrats = 0;
    bool TVRBrokeLayerDidDissmiss(TVRBrokeLayer*) override { return ++dismissed; }
    bool TVRBrokeLayerToChoseLayer(TVRBrokeLayer*) override { return ++chose; }
    bool TVRCongrateLayerDidDissmiss(TVRCongrateLayer*) override { return ++congrats; }
};

class BrokeLayer : public play_test::PlaySceneFixture {
protected:
    TVRBrokeLayer* show() {
        eng::Scene* scene = eng::Scene::create();
        TVRBrokeLayer* d = TVRBrokeLayer::create();
        d->setDelegate(&listener);
        scene->addChild(d, 5);
        eng::Director::instance().runWithScene(scene);
        frames(1);
        return d;
    }
    eng::LabelBMFont* label(TVRBrokeLayer* d, const char* name) {
        return dynamic_cast<eng::LabelBMFont*>(d->getChildByName(name));
    }
    Listener listener;
};

TEST_F(BrokeLayer, CountsDownAndTakesTheRefillPathOnceWhenTheHourIsOver) {
    // 3541 s have passed and 59 s are left; the label drops the part minute, hence "00" although
    // the wait isn't over.
    memory_->setLastBonusTime(static_cast<int>(kNow - 3600 + 59));
    TVRBrokeLayer* d = show();
    ASSERT_NE(label(d, "timeLabel"), nullptr);
    EXPECT_EQ(label(d, "timeLabel")->getString(), "00");
    // 1530 s gone leaves 2070 s, which is 34.5 minutes and shows as "34".
    memory_->setLastBonusTime(static_cast<int>(kNow - 60 * 25 - 30));
    frames(1);
    EXPECT_EQ(label(d, "timeLabel")->getString(), "34");
    memory_->setLastBonusTime(static_cast<int>(kNow - 3600));
    // One frame is enough to reach the hour; the extra ones would expose a second call to the
    // delegate.
    frames(3);
    EXPECT_EQ(listener.chose, 1);
    EXPECT_EQ(listener.dismissed, 0);
    EXPECT_TRUE(running()->getChildren().empty());
}

TEST_F(BrokeLayer, AClockSetBackAfterABonusWaitsAtMostAnHour) {
    // The first run's bonus time, 60 s ahead, is kept: 61 minutes.
    memory_->setLastBonusTime(static_cast<int>(kNow + 60));
    TVRBrokeLayer* d = show();
    EXPECT_EQ(label(d, "timeLabel")->getString(), "61");
    // A day ahead (the clock went back): the wait is the hour, and the
    // stored time stays, so putting the clock right pays nothing early.
    memory_->setLastBonusTime(kNow + 86400);
    frames(1);
    EXPECT_EQ(label(d, "timeLabel")->getString(), "60");
    EXPECT_EQ(memory_->getLastBonusTime(), kNow + 86400);
    eng::Clock::setManualSeconds(kNow + 86400 + 600);
    frames(1);
    EXPECT_EQ(label(d, "timeLabel")->getString(), "60");
    EXPECT_EQ(listener.chose, 0);
}

// The wall clock jumps while the dialog is up (back a day, to 0, a year
// ahead, back to the true time): the countdown goes on as time really
// passes, none of the jumps pays, and the hour really over takes the refill
// path once.
TEST_F(BrokeLayer, ClockJumpsMoveNothingOnlyTimeThatPassesCounts) {
    memory_->setLastBonusTime(kNow - 600);
    TVRBrokeLayer* d = show();
    EXPECT_EQ(label(d, "timeLabel")->getString(), "50");
    for (int64_t wall : {kNow - 86400, int64_t(0), kNow + 365 * 86400, kNow}) {
        eng::Clock::setManualSeconds(wall);
        frames(1);
        EXPECT_EQ(label(d, "timeLabel")->getString(), "50") << wall;
    }
    EXPECT_EQ(memory_->getLastBonusTime(), kNow - 600);
    eng::Clock::advanceSeconds(25 * 60);
    frames(1);
    EXPECT_EQ(label(d, "timeLabel")->getString(), "25");
    EXPECT_EQ(listener.chose, 0);
    eng::Clock::advanceSeconds(25 * 60);
    frames(5);
    EXPECT_EQ(listener.chose, 1);
    EXPECT_TRUE(running()->getChildren().empty());
}

TEST_F(BrokeLayer, GoodsBadgeFollowsTheNumberAndAPurchaseClosesIt) {
    memory_->setLastBonusTime(static_cast<int>(kNow));
    TVRBrokeLayer* d = show();
    EXPECT_FALSE(d->getChildByName("goodsBadge")->isVisible());
    app_->GoodsItemNumber = 3;
    frames(1);
    EXPECT_TRUE(d->getChildByName("goodsBadge")->isVisible());
    EXPECT_EQ(label(d, "goodsLabel")->getString(), "3");
    // The sign is used up by the dialog, which sets it back to 0, so two frames still give one
    // dismissal.
    app_->BuyReturnSign = 1;
    frames(2);
    EXPECT_EQ(listener.dismissed, 1);
    EXPECT_EQ(app_->BuyReturnSign, 0);
}

TEST_F(BrokeLayer, CongratulationClosesOnceByOkOrBack) {
    eng::Scene* scene = eng::Scene::create();
    TVRCongrateLayer* c = TVRCongrateLayer::create(4);
    c->setDelegate(&listener);
    scene->addChild(c, 6);
    eng::Director::instance().runWithScene(scene);
    frames(1);
    EXPECT_NE(c->getChildByName("picture"), nullptr);
    c->okPress(nullptr);
    auto& events = eng::Director::instance().getEventDispatcher();
    // No frame runs after the OK press, so the key reaches a dialog that has already reported its
    // close.
    events.injectKeyReleased(eng::kKeyBack);
    EXPECT_EQ(listener.congrats, 1);
}

// Its close button (on the frame's corner) closes it once, as the back key
// does; the other buttons and the goods badge lie inside the frame, clear of
// its rim; a two-digit goods number fits its badge.
TEST_F(BrokeLayer, TheCloseButtonClosesItAndTheOtherButtonsStayInsideTheFrame) {
    memory_->setLastBonusTime(static_cast<int>(kNow));
    app_->GoodsItemNumber = 12;
    TVRBrokeLayer* d = show();
    const eng::Rect frame = d->getChildByName("background")->getBoundingBox();
    constexpr float kRim = 14;  // the frame's border and shadow
    const eng::Rect inside(frame.minX() + kRim, frame.minY() + kRim, frame.size.width - 2 * kRim,
                           frame.size.height - 2 * kRim);
    auto* menu = dynamic_cast<eng::Menu*>(d->getChildByName("menu"));
    ASSERT_NE(menu, nullptr);
    for (const char* name : {"moreItem", "buyItem", "cartItem"}) {
        const eng::Rect b = menu->getChildByName(name)->getBoundingBox();
        EXPECT_TRUE(inside.containsPoint(eng::Vec2(b.minX(), b.minY())) &&
                    inside.containsPoint(eng::Vec2(b.maxX(), b.maxY())))
            << name;
    }
    const eng::Rect badge = d->getChildByName("goodsBadge")->getBoundingBox();
    EXPECT_TRUE(inside.containsPoint(eng::Vec2(badge.minX(), badge.minY())));
    EXPECT_LE(label(d, "goodsLabel")->getBoundingBox().size.width, badge.size.width);
    auto* close = dynamic_cast<eng::MenuItemImage*>(menu->getChildByName("backItem"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible() && close->isEnabled());
    EXPECT_TRUE(frame.containsPoint(close->getPosition())) << "on the frame";
    close->activate();
    close->activate();
    frames(1);
    EXPECT_EQ(listener.dismissed, 1);
    EXPECT_EQ(listener.chose, 0);
    EXPECT_TRUE(running()->getChildren().empty());
}

}  // namespace
