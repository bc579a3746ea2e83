#include "screens/dialogs/TVRBrokeLayer.h"

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "rules/BonusClock.h"
#include "store/TVRGameStates.h"

namespace {

const char kTickKey[] = "brokeTick";

GameApp* app() {
    return GameApp::sharedGameApp();
}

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
    eng::Size win = eng::Director::instance().getWinSize();

    eng::Sprite* bg = TVRNodes::sprite("bg_youbroke_normal");
    bg->setName("background");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg, 0);

    timeLabel = TVRNodes::label("60", "font_digit25");
    timeLabel->setName("timeLabel");
    timeLabel->setColor(eng::Color3B(255, 181, 0));
    eng::Vec2 t = TVRNodes::position("broker_label_time");
    eng::Size ts = timeLabel->getContentSize();
    timeLabel->setPosition(t.x - ts.width / 2, t.y + ts.height / 2);
    addChild(timeLabel, 3);

    eng::Sprite* clock = TVRNodes::sprite("youbroke_clock_normal");
    clock->setName("clockSprite");
    clock->setPosition(TVRNodes::position("broker_clock_sprite"));
    addChild(clock, 0);

    goodsBadge = TVRNodes::sprite("broker_goods_num_bg");
    goodsBadge->setName("goodsBadge");
    goodsBadge->setPosition(TVRNodes::position("broker_goods_number_bg"));
    addChild(goodsBadge, 4);

    goodsLabel = TVRNodes::label("1", "font_books14");
    goodsLabel->setName("goodsLabel");
    goodsLabel->setColor(eng::Color3B(255, 255, 255));
    goodsLabel->setPosition(TVRNodes::position("broker_goods_number"));
    addChild(goodsLabel, 5);

    eng::MenuItemImage* more =
        TVRNodes::item("youbroke_btn_moregame_normal", "youbroke_btn_moregame_selected", "",
                       [this](eng::MenuItem* s) { morePress(s); });
    more->setName("moreItem");
    more->setPosition(TVRNodes::position("broker_btn_more"));
    eng::MenuItemImage* buy = TVRNodes::item("youbroke_btn_buychips_normal", "youbroke_btn_buychips_normal",
                                             "", [this](eng::MenuItem* s) { buyCoinsPress(s); });
    buy->setName("buyItem");
    buy->setPosition(TVRNodes::position("broker_btn_buychips"));
    cartItem = TVRNodes::item("broker_btn_shopping_car", "broker_btn_shopping_car_on", "",
                              [this](eng::MenuItem* s) { shoppingCarPress(s); });
    cartItem->setName("cartItem");
    cartItem->setPosition(TVRNodes::position("broker_shopping_car"));
    eng::Menu* menu = eng::Menu::create({more, buy, cartItem});
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 1);

    if (GameApp* a = app()) a->getGoodsItemNumber();
    cartItem->setVisible(true);
    showGoods();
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
    if (closed_) return;
    showGoods();
    GameApp* a = app();
    if (a && a->BuyReturnSign >= 1) {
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
