/*
 * Runs the two pages of the unlock dialog on one layer: a page's button either closes the layer or
 * empties it and builds the other page. The unlock press weighs the coins in the shared game
 * record against the machine's price; enough coins are deducted and the machine is marked open,
 * too few lead to the buy page. The balance is read again at each press, so coins gained in
 * between count the next time. The delegate is told before the layer leaves its parent, and having
 * a parent is the sign that the dialog is still open.
 */
#include "screens/dialogs/TVRChoseLevelUnlockLayer.h"

#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "rules/MachineUnlock.h"
#include "store/TVRGameStates.h"

namespace {

constexpr uint8_t kDimmerOpacity = 150;
const eng::Color3B kMissingColour(255, 204, 0);

// Has pictures for three machines; a further one that can be unlocked needs its own case and image
// here.
const char* pictureOf(int machine) {
    switch (machine) {
        case LEVEL_FRUIT:
            return "tovrana_one.png";
        case LEVEL_ANIMAL:
            return "tovrana_two.png";
        case LEVEL_PIRATES:
            return "tovrana_three.png";
        default:
            return "";
    }
}

using TVRLayout::button;
using TVRLayout::plainFile;

// Over the dimmer: the machine's picture ({u}) with its unlock button, or the
// page that offers the missing coins.
// clang-format off
const TVRLayout::Row kUnlockPage[] = {
    plainFile("machineSprite", "{u}", "unlock_sprite_machine"),
    button("closeButton", "btn_close.png", "btn_close_on.png", "unlock_btn_close"),
    button("unlockButton", "btn_unlock.png", "btn_unlock_on.png", "unlock_btn_unlock"),
};

// The label's "0" gives way to the text passed under the key missingLabel, so the row's name and
// the key in showSelectBuyLayer must stay the same.
const TVRLayout::Row kBuyPage[] = {
    plainFile("buyBackground", "bg_buycoins.png", "unlock_sprite_buy"),
    TVRLayout::label("missingLabel", "font_digit29", "0", kMissingColour, "unlock_label_missing").scaled(0.7f),
    button("closeButton", "btn_close.png", "btn_close_on.png", "unlock_btn_close"),
    button("buyButton", "btn_buycoins.png", "btn_buycoins_on.png", "unlock_btn_buy"),
};
// clang-format on

}  // namespace

TVRChoseLevelUnlockLayer* TVRChoseLevelUnlockLayer::create(Level_Index machine) {
    return eng::createNode<TVRChoseLevelUnlockLayer>(machine);
}

bool TVRChoseLevelUnlockLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRChoseLevelUnlockLayer");
    showUnlockLayer(machine);
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// Black at 150 of 255, about 59 % opaque, over the whole window. Both pages add it before their
// rows so that it lies beneath them.
void TVRChoseLevelUnlockLayer::addDimmer() {
    eng::Size win = eng::Director::instance().getWinSize();
    eng::LayerColor* dim =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimmerOpacity), win.width, win.height);
    dim->setName("dimmer");
    addChild(dim);
}

// The button reports each phase of a touch, so the handlers bound here must pick out Ended
// themselves. The lambda holds a plain pointer to the dialog and does not keep it alive.
void TVRChoseLevelUnlockLayer::bind(eng::Button* b,
                                    void (TVRChoseLevelUnlockLayer::*handler)(eng::Ref*,
                                                                              eng::Button::TouchEventType)) {
    b->addTouchEventListener(
        [this, handler](eng::Ref* s, eng::Button::TouchEventType t) { (this->*handler)(s, t); });
}

// Adds to the children already there, so a caller coming from the other page has to empty the
// layer first, as buyTouchEvent does. The parameter picks the picture only; the price and the
// unlocking go by the machine member.
void TVRChoseLevelUnlockLayer::showUnlockLayer(int shown) {
    buyPage = false;
    addDimmer();
    const TVRLayout::Built built = TVRLayout::build(this, kUnlockPage, 0, {{'u', pictureOf(shown)}});
    bind(built.button("closeButton"), &TVRChoseLevelUnlockLayer::cancelTouchEvent);
    bind(built.button("unlockButton"), &TVRChoseLevelUnlockLayer::unLockTouchEvent);
    // Belongs to the layer and not to the page, so the back key goes on working on the buy page,
    // where it closes the whole dialog.
    setKeyboardEnabled(true);
}

void TVRChoseLevelUnlockLayer::showSelectBuyLayer() {
    buyPage = true;
    addDimmer();
    TVRGameStates* s = screens::states();
    // With a price of 500 and 320 coins the label reads 180. A missing record counts as no coins.
    int missing = rules::unlockShortfall(s ? s->getCurrentCoinToday() : 0, rules::unlockPrice(machine));
    const TVRLayout::Built built =
        TVRLayout::build(this, kBuyPage, 0, {}, {{"missingLabel", std::to_string(missing)}});
    bind(built.button("closeButton"), &TVRChoseLevelUnlockLayer::notNowTouchEvent);
    bind(built.button("buyButton"), &TVRChoseLevelUnlockLayer::buyTouchEvent);
}

void TVRChoseLevelUnlockLayer::close() {
    if (!getParent()) return;
    // Leaving the parent can drop the last reference, so this one holds the dialog until the
    // function returns.
    eng::RefPtr<TVRChoseLevelUnlockLayer> keep(this);
    if (delegate) delegate->TVRChoseLevelUnlockDidDissmiss(true);
    removeFromParent(true);
}

void TVRChoseLevelUnlockLayer::unLockTouchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    // The parent test stops a late press on a closed dialog from charging the price again.
    if (type != eng::Button::TouchEventType::Ended || !getParent()) return;
    TVRGameStates* s = screens::states();
    if (!s) return;
    const int price = rules::unlockPrice(machine);
    if (rules::unlockShortfall(s->getCurrentCoinToday(), price) > 0) {
        removeAllChildren(true);
        showSelectBuyLayer();
        return;
    }
    eng::RefPtr<TVRChoseLevelUnlockLayer> keep(this);
    // Price and unlock are both in the record before the delegate hears of them, so a listener
    // that reads it sees the new balance and the open machine.
    s->setCurrentCoinToday(s->getCurrentCoinToday() - price);
    s->setLevelUnlock(machine, true);
    if (delegate) {
        delegate->TVRChoseLevelUnlockDidDissmiss(true);
        delegate->removeLockImage(machine);
    }
    removeFromParent(true);
}

void TVRChoseLevelUnlockLayer::cancelTouchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Ended) return;
    TVRCues::click();
    close();
}

void TVRChoseLevelUnlockLayer::notNowTouchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Ended) return;
    TVRCues::click();
    close();
}

void TVRChoseLevelUnlockLayer::buyTouchEvent(eng::Ref*, eng::Button::TouchEventType type) {
    if (type != eng::Button::TouchEventType::Ended || !getParent()) return;
    eng::RefPtr<TVRChoseLevelUnlockLayer> keep(this);
    TVRCues::click();
    removeAllChildren(true);
    // The unlock page is rebuilt before the shop is asked for, so a player coming back with enough
    // coins can press unlock straight away.
    showUnlockLayer(machine);
    if (GameApp* a = screens::app()) a->buyChips();
}

void TVRChoseLevelUnlockLayer::backPress(eng::MenuItem* sender) {
    // A null sender closes without the click sound.
    if (sender) TVRCues::click();
    close();
}

// Claims each touch, which the swallowing set up in init depends on; a touch refused here could go
// on to the layers below.
bool TVRChoseLevelUnlockLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void TVRChoseLevelUnlockLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) close();
}
