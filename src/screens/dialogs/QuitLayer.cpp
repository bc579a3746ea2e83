/*
 * Shows the quit dialog, hiding the banner and setting the layer code while it is built. Cancel,
 * the back key, the try button and a touch on the advert picture all end in close(), which removes
 * the layer and then calls the delegate. Exit ends the director instead and tells no one. Banner
 * and layer code are not put back here; that is the listener's part.
 */
#include "screens/dialogs/QuitLayer.h"

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Touch.h"
#include "platform/TVRBuildSettings.h"

namespace {
// The banner position the platform side ignores.
const eng::Vec2 kBannerAt(80, 120);

using TVRLayout::fileItem;
using TVRLayout::plainFile;

// clang-format off
const TVRLayout::Row kQuitLayout[] = {
    plainFile("background", "bg_quit.png", TVRLayout::kCentre),
    plainFile("advertSprite", "bg_quitGame.png", "quit_sprite_advert"),
    TVRLayout::menu("quitMenu", 0),
    fileItem("exitItem", "quit_button_exit.png", "quit_button_exit_on.png", "quit_btn_exit", "quitMenu"),
    fileItem("cancelItem", "quit_button_cancel.png", "quit_button_cancel_on.png", "quit_btn_cancel", "quitMenu"),
    fileItem("tryItem", "quit_button_try.png", "quit_button_try_on.png", "quit_btn_try", "quitMenu"),
};
// clang-format on
}  // namespace

QuitLayer* QuitLayer::create() {
    return eng::createNode<QuitLayer>();
}

bool QuitLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("QuitLayer");
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setKeyboardEnabled(true);
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(false, kBannerAt);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_QUIT);

    const TVRLayout::Built built = TVRLayout::build(this, kQuitLayout);
    advertSprite = built.sprite("advertSprite");
    built.item("exitItem", [this](eng::MenuItem* i) { exitOkPress(i); });
    built.item("cancelItem", [this](eng::MenuItem* i) { exitCancelPress(i); });
    built.item("tryItem", [this](eng::MenuItem* i) { downPress(i); });
    return true;
}

void QuitLayer::exitOkPress(eng::MenuItem*) {
    TVRCues::click();
    eng::Director::instance().end();
}

void QuitLayer::close() {
    // Removal may drop the last other reference; without this one, reading delegate afterwards
    // would touch a destroyed object.
    eng::RefPtr<QuitLayer> keep(this);
    removeFromParent(true);
    if (delegate) delegate->quitLayerDidDissmiss(this);
}

void QuitLayer::exitCancelPress(eng::MenuItem* sender) {
    if (sender) TVRCues::click();  // the back key comes without one, and without the click
    close();
}

void QuitLayer::downPress(eng::MenuItem*) {
    // Holds the layer for the whole press, since the reference inside close() ends when that
    // returns.
    eng::RefPtr<QuitLayer> keep(this);
    TVRCues::click();
    close();
    if (GameApp* a = screens::app()) a->openURL(TVRBuildSettings::quitGameUrl());
}

bool QuitLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    // Only while on stage: a touch already under way when the dialog closed reaches nothing.
    if (!getParent()) return false;
    eng::Vec2 p = touch->getLocation();
    eng::Size s = advertSprite->getContentSize();
    eng::Vec2 c = advertSprite->getPosition();
    // The position is taken as the picture's centre: a 200 by 100 picture at (300, 200) covers x
    // 200 to 400 and y 150 to 250.
    eng::Rect area(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
    if (area.containsPoint(p)) downPress(nullptr);
    // False even on a hit: the press has acted on touch-down and the layer may already be off
    // stage, so it claims no later events of this touch.
    return false;
}

void QuitLayer::onKeyReleased(int keyCode, eng::Event*) {
    // Without the parent test, a back key arriving after the close would report the dismissal
    // twice.
    if (keyCode == eng::kKeyBack && getParent()) exitCancelPress(nullptr);
}
