/*
 * Turns experience into coins in a dialog whose one panel changes its image as the player goes on.
 * init() reads the experience and the rate and opens either the offer or the refusal. OK on the
 * offer makes the exchange and turns the same panel into the result page; OK on the other two
 * pages closes the dialog. canExchange tells okPress which of these applies, so it has to be
 * cleared once the exchange is made.
 */
#include "screens/dialogs/TVRExchangeLayer.h"

#include <string>

#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "rules/ExpExchange.h"
#include "rules/TVRConfig.h"
#include "store/TVRGameStates.h"

namespace {
// Green for the experience side of the rate, yellow for the coin side.
const eng::Color3B kExpColour(71, 188, 0);
const eng::Color3B kCoinColour(255, 222, 0);
int expPerCoin() {
    return screens::settings().getEXPPerCoin();
}

using TVRLayout::item;
using TVRLayout::kFromTop;
using TVRLayout::kRightEdge;
using TVRLayout::label;
using TVRLayout::menu;
using TVRLayout::sprite;

// Which page opens: an offer (enough experience for a coin) or the note that there is none.
constexpr unsigned kOffer = 1, kNoOffer = 2;

// {g}: the opening page's image.
// clang-format off
const TVRLayout::Row kExchangeLayout[] = {
    sprite("panel", "{g}", TVRLayout::kCentre),
    menu("exchangeMenu", 0),
    item("okItem", "exchange_btn_yes_normal", "exchange_btn_yes_selected", "exchange_change_btn_ok", "exchangeMenu")
        .placed(kFromTop).only(kOffer),
    item("okItem", "exchange_btn_yes_normal", "exchange_btn_yes_selected", "exchange_no_btn_ok", "exchangeMenu")
        .placed(kFromTop).only(kNoOffer),
    item("cancelItem", "exchange_btn_no_normal", "exchange_btn_no_selected", "exchange_change_btn_cancel", "exchangeMenu")
        .placed(kFromTop).only(kOffer),
    item("cancelItem", "exchange_btn_no_normal", "exchange_btn_no_selected", "", "exchangeMenu")
        .hiddenAtFirst().only(kNoOffer),
    label("expRateLabel", "font_digit23", "0", kExpColour, "exchange_change_label_exp").placed(kRightEdge)
        .in("panel").only(kOffer),
    label("coinRateLabel", "font_digit23", "1", kCoinColour, "exchange_change_label_percoin").placed(kRightEdge)
        .in("panel").only(kOffer),
};
// clang-format on
}  // namespace

TVRExchangeLayer* TVRExchangeLayer::create() {
    return eng::createNode<TVRExchangeLayer>();
}

TVRExchangeLayer::~TVRExchangeLayer() {
    eng::Director::instance().purgeCachedData();
}

// In a window 480 high, a stored y of 100 becomes 380.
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

    canExchange = rules::canExchangeExp(exp, expPerCoin());
    // Exactly one flag is passed, so one okItem row and one cancelItem row are built and both
    // lookups below find their item. On the refusal page the cancel item exists but is hidden.
    const TVRLayout::Built built =
        TVRLayout::build(this, kExchangeLayout, canExchange ? kOffer : kNoOffer,
                         {{'g', canExchange ? "exchange_page_two_normal" : "exchange_page_one_normal"}},
                         {{"expRateLabel", std::to_string(expPerCoin())}});
    panel = built.sprite("panel");
    okItem = built.item("okItem", [this](eng::MenuItem* i) { okPress(i); });
    cancelItem = built.item("cancelItem", [this](eng::MenuItem* i) { cancelPress(i); });
    // The rate labels are rows of the offer only; on the refusal page both pointers stay null.
    if (canExchange) {
        expRateLabel = built.label("expRateLabel");
        coinRateLabel = built.label("coinRateLabel");
    }
    setKeyboardEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void TVRExchangeLayer::okPress(eng::MenuItem*) {
    TVRCues::click();
    if (!canExchange) {
        // The click has already sounded above, hence false.
        close(false);
        return;
    }
    TVRGameStates* s = screens::states();
    const int exp = s ? s->getExp() : 0;
    // Works out coins and remaining experience together from one reading; nothing is stored until
    // the listener has been told.
    rules::ExpExchange ex = rules::exchangeExp(exp, expPerCoin());
    exchangedCoins = ex.coins;

    eng::LabelBMFont* coins =
        screens::fontLabel(std::to_string(exchangedCoins), "font_digit23", "exchangedCoinsLabel");
    TVRNodes::placeRightEdge(coins, TVRNodes::position("exchange_coin_label"));
    panel->addChild(coins);
    panel->setSpriteFrame(TVRNodes::imageName("exchange_page_three_normal"));
    // The labels are children of the panel and would otherwise stay on top of the result image.
    // The pointers are cleared because the labels may be gone after this.
    if (expRateLabel) expRateLabel->removeFromParent(true);
    if (coinRateLabel) coinRateLabel->removeFromParent(true);
    expRateLabel = coinRateLabel = nullptr;
    cancelItem->setVisible(false);
    okItem->setPosition(fromTop("exchange_change_btn_ok"));

    // The listener credits the coins while the record still holds the old experience. The
    // remainder stored below was worked out before this call and replaces whatever the record
    // holds by then, so a listener must not change the experience here.
    if (delegate) delegate->TVRExchangeLayerExchangeSucess(true, exchangedCoins);
    canExchange = false;
    if (s) s->setExp(ex.restExp);
}

void TVRExchangeLayer::close(bool click) {
    // A dialog that has left its parent is already closed, so the delegate is not told twice.
    if (!getParent()) return;
    // Holds the dialog through the delegate call and the removal, either of which may drop the
    // last other reference.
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
    // Closes without the click. On the result page the exchange stands, as the record was updated
    // when OK was pressed.
    if (keyCode == eng::kKeyBack) close(false);
}
