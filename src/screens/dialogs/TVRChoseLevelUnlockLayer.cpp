#include "screens/dialogs/TVRChoseLevelUnlockLayer.h"

#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "rules/MachineUnlock.h"
#include "store/TVRGameStates.h"

namespace {

constexpr uint8_t kDimmerOpacity = 150;
const eng::Color3B kMissingColour(255, 204, 0);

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

void TVRChoseLevelUnlockLayer::addDimmer() {
    eng::Size win = eng::Director::instance().getWinSize();
    eng::LayerColor* dim =
        eng::LayerColor::create(eng::Color4B(0, 0, 0, kDimmerOpacity), win.width, win.height);
    dim->setName("dimmer");
    addChild(dim);
}

eng::Button* TVRChoseLevelUnlockLayer::addButton(
    const char* image, const char* pressed, eng::Vec2 at, const char* name,
    void (TVRChoseLevelUnlockLayer::*handler)(eng::Ref*, eng::Button::TouchEventType)) {
    eng::Button* b = eng::Button::create(image, pressed, image);
    b->setName(name);
    b->setPosition(at);
    b->addTouchEventListener(
        [this, handler](eng::Ref* s, eng::Button::TouchEventType t) { (this->*handler)(s, t); });
    addChild(b);
    return b;
}

void TVRChoseLevelUnlockLayer::showUnlockLayer(int shown) {
    buyPage = false;
    addDimmer();
    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* picture = eng::Sprite::create(pictureOf(shown));
    picture->setName("machineSprite");
    picture->setPosition(eng::Vec2(win.width / 2, win.height / 2 + 31));
    addChild(picture);
    addButton("btn_close.png", "btn_close_on.png", eng::Vec2(429, 597), "closeButton",
              &TVRChoseLevelUnlockLayer::cancelTouchEvent);
    addButton("btn_unlock.png", "btn_unlock_on.png", eng::Vec2(240, 271), "unlockButton",
              &TVRChoseLevelUnlockLayer::unLockTouchEvent);
    setKeyboardEnabled(true);
}

void TVRChoseLevelUnlockLayer::showSelectBuyLayer() {
    buyPage = true;
    addDimmer();
    eng::Sprite* bg = eng::Sprite::create("bg_buycoins.png");
    bg->setName("buyBackground");
    bg->setPosition(eng::Vec2(240, 400));
    addChild(bg);
    TVRGameStates* s = screens::states();
    int missing = rules::unlockShortfall(s ? s->getCurrentCoinToday() : 0, rules::unlockPrice(machine));
    eng::LabelBMFont* label = screens::fontLabel(std::to_string(missing), "font_digit29", "missingLabel");
    label->setColor(kMissingColour);
    label->setScale(0.7f);
    label->setPosition(eng::Vec2(210, 368));
    addChild(label);
    addButton("btn_close.png", "btn_close_on.png", eng::Vec2(429, 597), "closeButton",
              &TVRChoseLevelUnlockLayer::notNowTouchEvent);
    addButton("btn_buycoins.png", "btn_buycoins_on.png", eng::Vec2(240, 270), "buyButton",
              &TVRChoseLevelUnlockLayer::buyTouchEvent);
}

void TVRChoseLevelUnlockLayer::close() {
    if (!getParent()) return;
    eng::RefPtr<TVRChoseLevelUnlockLayer> keep(this);
    if (delegate) delegate->TVRChoseLevelUnlockDidDissmiss(true);
    removeFromParent(true);
}

void TVRChoseLevelUnlockLayer::unLockTouchEvent(eng::Ref*, eng::Button::TouchEventType type) {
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
    showUnlockLayer(machine);
    if (GameApp* a = screens::app()) a->buyChips();
}

void TVRChoseLevelUnlockLayer::backPress(eng::MenuItem* sender) {
    if (sender) TVRCues::click();
    close();
}

bool TVRChoseLevelUnlockLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void TVRChoseLevelUnlockLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) close();
}
