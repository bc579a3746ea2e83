#include "screens/dialogs/TVRExchangeLayer.h"

#include <string>

#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "rules/ExpExchange.h"
#include "rules/TVRConfig.h"
#include "store/TVRGameStates.h"

namespace {
const eng::Color3B kExpColour(71, 188, 0);
const eng::Color3B kCoinColour(255, 222, 0);
int expPerCoin() {
    return screens::settings().getEXPPerCoin();
}
}  // namespace

TVRExchangeLayer* TVRExchangeLayer::create() {
    return eng::createNode<TVRExchangeLayer>();
}

TVRExchangeLayer::~TVRExchangeLayer() {
    eng::Director::instance().purgeCachedData();
}

eng::Vec2 TVRExchangeLayer::fromTop(const char* position) {
    eng::Vec2 p = TVRNodes::position(position);
    return eng::Vec2(p.x, eng::Director::instance().getWinSize().height - p.y);
}

bool TVRExchangeLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRExchangeLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("exchangeItem.plist", "exchangeItem.pvr.ccz");
    canExchange = true;
    exchangedCoins = 0;
    TVRGameStates* s = screens::states();
    const int exp = s ? s->getExp() : 0;
    eng::Size win = eng::Director::instance().getWinSize();

    canExchange = rules::canExchangeExp(exp, expPerCoin());
    panel =
        screens::frameSprite(canExchange ? "exchange_page_two_normal" : "exchange_page_one_normal", "panel");
    panel->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(panel);

    okItem = screens::frameItem("exchange_btn_yes_normal", "exchange_btn_yes_selected", "", "okItem",
                                [this](eng::MenuItem* i) { okPress(i); });
    cancelItem = screens::frameItem("exchange_btn_no_normal", "exchange_btn_no_selected", "", "cancelItem",
                                    [this](eng::MenuItem* i) { cancelPress(i); });
    eng::Menu* menu = eng::Menu::create({okItem, cancelItem});
    menu->setName("exchangeMenu");
    menu->setPosition(eng::Vec2(0, 0));

    if (canExchange) {
        expRateLabel = screens::fontLabel(std::to_string(expPerCoin()), "font_digit23", "expRateLabel");
        expRateLabel->setColor(kExpColour);
        coinRateLabel = screens::fontLabel("1", "font_digit23", "coinRateLabel");
        coinRateLabel->setColor(kCoinColour);
        TVRNodes::placeRightEdge(expRateLabel, TVRNodes::position("exchange_change_label_exp"));
        TVRNodes::placeRightEdge(coinRateLabel, TVRNodes::position("exchange_change_label_percoin"));
        panel->addChild(expRateLabel);
        panel->addChild(coinRateLabel);
        okItem->setPosition(fromTop("exchange_change_btn_ok"));
        cancelItem->setPosition(fromTop("exchange_change_btn_cancel"));
        cancelItem->setVisible(true);
    } else {
        okItem->setPosition(eng::Vec2(win.width / 2, fromTop("exchange_no_btn_ok").y));
        cancelItem->setVisible(false);
    }
    addChild(menu, 0);
    setKeyboardEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TVRExchangeLayer::okPress(eng::MenuItem*) {
    TVRCues::click();
    if (!canExchange) {
        close(false);
        return;
    }
    TVRGameStates* s = screens::states();
    const int exp = s ? s->getExp() : 0;
    rules::ExpExchange ex = rules::exchangeExp(exp, expPerCoin());
    exchangedCoins = ex.coins;

    eng::LabelBMFont* coins =
        screens::fontLabel(std::to_string(exchangedCoins), "font_digit23", "exchangedCoinsLabel");
    TVRNodes::placeRightEdge(coins, TVRNodes::position("exchange_coin_label"));
    panel->addChild(coins);
    panel->setSpriteFrame(TVRNodes::imageName("exchange_page_three_normal"));
    if (expRateLabel) expRateLabel->removeFromParent(true);
    if (coinRateLabel) coinRateLabel->removeFromParent(true);
    expRateLabel = coinRateLabel = nullptr;
    cancelItem->setVisible(false);
    okItem->setPosition(fromTop("exchange_change_btn_ok"));

    if (delegate) delegate->TVRExchangeLayerExchangeSucess(true, exchangedCoins);
    canExchange = false;
    if (s) s->setExp(ex.restExp);
}

void TVRExchangeLayer::close(bool click) {
    if (!getParent()) return;
    eng::RefPtr<TVRExchangeLayer> keep(this);
    if (click) TVRCues::click();
    if (delegate) delegate->TVRExchangeLayerDidDissmiss(this);
    removeFromParent(true);
}

void TVRExchangeLayer::cancelPress(eng::MenuItem*) {
    close(true);
}

bool TVRExchangeLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void TVRExchangeLayer::onTouchMoved(eng::Touch*, eng::Event*) {}

void TVRExchangeLayer::onTouchEnded(eng::Touch*, eng::Event*) {}

void TVRExchangeLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) close(false);
}
