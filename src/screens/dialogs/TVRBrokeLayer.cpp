/*
 * Shows the minutes left until the next bonus and closes itself when the hour is complete or the
 * app signals a purchase. A tick, scheduled while the layer is on stage, checks the stored bonus
 * time, refreshes the label and goods badge, and polls BuyReturnSign. Closing goes through
 * close(), which tells the delegate either to go to the chose layer, when the bonus is due, or
 * that the dialog was dismissed. The paths leading there test closed_ first, so the delegate hears
 * of it once.
 */
#include "screens/dialogs/TVRBrokeLayer.h"

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "rules/BonusClock.h"
#include "store/TVRGameStates.h"

namespace {

const char kTickKey[] = "brokeTick";

GameApp* app() {
    return GameApp::sharedGameApp();
}

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::label;
using TVRLayout::menu;
using TVRLayout::sprite;

// clang-format off
const TVRLayout::Row kBrokeLayout[] = {
    sprite("background", "bg_youbroke_normal", kCentre),
    label("timeLabel", "font_digit25", "60", eng::Color3B(255, 181, 0), "broker_label_time")
        .placed(TVRLayout::kRightEdge | TVRLayout::kBottomEdge).z_(3),
    sprite("clockSprite", "youbroke_clock_normal", "broker_clock_sprite"),
    sprite("goodsBadge", "broker_goods_num_bg", "broker_goods_number_bg").z_(4),
    label("goodsLabel", "font_books14", "1", eng::Color3B(255, 255, 255), "broker_goods_number").z_(5)
        .fitting("broker_fit_goods"),
    menu("menu", 1),
    item("moreItem", "youbroke_btn_moregame_normal", "youbroke_btn_moregame_selected", "broker_btn_more", "menu"),
    item("buyItem", "youbroke_btn_buychips_normal", "youbroke_btn_buychips_normal", "broker_btn_buychips", "menu"),
    item("cartItem", "broker_btn_shopping_car", "broker_btn_shopping_car_on", "broker_shopping_car", "menu"),
    // The close button on the frame's corner: the dialog closes as by the back key.
    item("backItem", "youbroke_btn_back_normal", "youbroke_btn_back_selected", "broker_btn_back", "menu"),
};
// clang-format on

}  // namespace

TVRBrokeLayer* TVRBrokeLayer::create() {
    return eng::createNode<TVRBrokeLayer>();
}

TVRBrokeLayer::~TVRBrokeLayer() = default;

bool TVRBrokeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRBrokeLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("brokeItem.plist", "brokeItem.pvr.ccz");
    // A purchase completed elsewhere (before this dialog) must not close it.
    if (GameApp* a = app()) a->BuyReturnSign = 0;
    const TVRLayout::Built built = TVRLayout::build(this, kBrokeLayout);
    timeLabel = built.label("timeLabel");
    goodsBadge = built.sprite("goodsBadge");
    goodsLabel = built.label("goodsLabel");
    built.item("moreItem", [this](eng::MenuItem* s) { morePress(s); });
    built.item("buyItem", [this](eng::MenuItem* s) { buyCoinsPress(s); });
    cartItem = built.item("cartItem", [this](eng::MenuItem* s) { shoppingCarPress(s); });
    built.item("backItem", [this](eng::MenuItem* s) { bakcPress(s); });

    // Asked for before showGoods, which reads GoodsItemNumber. The tick calls showGoods again, so
    // a number that changes later still appears.
    if (GameApp* a = app()) a->getGoodsItemNumber();
    cartItem->setVisible(true);
    showGoods();
    // Only the text is set here. adjustTimeLabel could close the dialog, and during init it has
    // neither a parent nor a delegate yet.
    adjustLabelText();
    setKeyboardEnabled(true);
    return true;
}

void TVRBrokeLayer::onEnter() {
    schedule([this](float dt) { tick(dt); }, 1.0f / 60, kTickKey);
}

void TVRBrokeLayer::onExit() {
    unschedule(kTickKey);
}

void TVRBrokeLayer::showGoods() {
    GameApp* a = app();
    int n = a ? a->GoodsItemNumber : 0;
    // At 0, or with no app, badge and label are both hidden and the label keeps its old text
    // unseen; at 3 both show, with "3".
    bool shown = n > 0;
    if (shown) goodsLabel->setString(std::to_string(n));
    goodsLabel->setVisible(shown);
    goodsBadge->setVisible(shown);
}

void TVRBrokeLayer::adjustTimeLabel() {
    if (closed_) return;
    GameApp* a = app();
    if (!a || !a->gameStates) return;
    const int64_t now = a->gameStates->bonusClockNow();
    // A clock that went back after a bonus would otherwise make the wait days long.
    const int64_t stored = a->gameStates->getLastBonusTime();
    const int64_t last = rules::mendLastBonusTime(stored, now);
    // Written back only when mending changed it, so an ordinary tick stores nothing. It must
    // precede adjustLabelText, which reads the stored value again.
    if (last != stored) a->gameStates->setLastBonusTime(last);
    if (rules::bonusHourComplete(last, now)) {
        close(true);
        return;
    }
    adjustLabelText();
}

void TVRBrokeLayer::adjustLabelText() {
    GameApp* a = app();
    if (!a || !a->gameStates) return;
    const int64_t now = a->gameStates->bonusClockNow();
    timeLabel->setString(
        rules::bonusMinutesText(rules::bonusMinutesLeft(a->gameStates->getLastBonusTime(), now)));
}

void TVRBrokeLayer::tick(float) {
    adjustTimeLabel();
    // adjustTimeLabel may just have closed the dialog; going on could close it a second time for a
    // purchase.
    if (closed_) return;
    showGoods();
    GameApp* a = app();
    if (a && a->BuyReturnSign >= 1) {
        // The sign is used up before closing, so one purchase closes one dialog.
        a->BuyReturnSign = 0;
        close(false);
    }
}

void TVRBrokeLayer::morePress(eng::MenuItem*) {
    TVRCues::click();
    if (GameApp* a = app()) a->openMoreGame();
}

void TVRBrokeLayer::shoppingCarPress(eng::MenuItem*) {
    if (GameApp* a = app()) a->startCoinCar();
}

void TVRBrokeLayer::buyCoinsPress(eng::MenuItem*) {
    if (closed_) return;
    TVRCues::click();
    // Closing comes first, and nothing after it uses a member, because the removal may destroy the
    // dialog; the app is fetched afresh.
    close(false);
    GameApp* a = app();
    if (!a) return;
    if (a->config) a->config->setreturnLayer(7);
    a->buyChips();
}

void TVRBrokeLayer::bakcPress(eng::MenuItem*) {
    if (closed_) return;
    TVRCues::click();
    close(false);
}

void TVRBrokeLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack && !closed_) close(false);
}

void TVRBrokeLayer::close(bool toChose) {
    // Set before the delegate is called, so a key, press or tick that the callback sets off finds
    // the dialog closed. The delegate is told while the layer is still a child, and removal comes
    // last because it may free the object.
    closed_ = true;
    unschedule(kTickKey);
    if (delegate) {
        if (toChose)
            delegate->TVRBrokeLayerToChoseLayer(this);
        else
            delegate->TVRBrokeLayerDidDissmiss(this);
    }
    removeFromParent(true);
}
