#include "screens/dialogs/QuitLayer.h"

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Touch.h"
#include "platform/TVRBuildSettings.h"

namespace {
// The banner position the platform side ignores.
const eng::Vec2 kBannerAt(80, 120);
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

    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = eng::Sprite::create("bg_quit.png");
    bg->setName("background");
    bg->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(bg);
    advertSprite = eng::Sprite::create("bg_quitGame.png");
    advertSprite->setName("advertSprite");
    advertSprite->setPosition(eng::Vec2(240, 385));
    addChild(advertSprite);

    auto* exitItem = eng::MenuItemImage::createWithFiles("quit_button_exit.png", "quit_button_exit_on.png",
                                                         "", [this](eng::MenuItem* i) { exitOkPress(i); });
    exitItem->setName("exitItem");
    exitItem->setPosition(eng::Vec2(240, 240));
    auto* cancelItem =
        eng::MenuItemImage::createWithFiles("quit_button_cancel.png", "quit_button_cancel_on.png", "",
                                            [this](eng::MenuItem* i) { exitCancelPress(i); });
    cancelItem->setName("cancelItem");
    cancelItem->setPosition(eng::Vec2(360, 240));
    auto* tryItem = eng::MenuItemImage::createWithFiles("quit_button_try.png", "quit_button_try_on.png", "",
                                                        [this](eng::MenuItem* i) { downPress(i); });
    tryItem->setName("tryItem");
    tryItem->setPosition(eng::Vec2(120, 240));
    eng::Menu* menu = eng::Menu::create({exitItem, cancelItem, tryItem});
    menu->setName("quitMenu");
    menu->setPosition(eng::Vec2(0, 0));
    addChild(menu, 0);
    return true;
}

void QuitLayer::exitOkPress(eng::MenuItem*) {
    TVRCues::click();
    eng::Director::instance().end();
}

void QuitLayer::close() {
    eng::RefPtr<QuitLayer> keep(this);
    removeFromParent(true);
    if (delegate) delegate->quitLayerDidDissmiss(this);
}

void QuitLayer::exitCancelPress(eng::MenuItem* sender) {
    if (sender) TVRCues::click();  // the back key comes without one, and without the click
    close();
}

void QuitLayer::downPress(eng::MenuItem*) {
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
    eng::Rect area(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height);
    if (area.containsPoint(p)) downPress(nullptr);
    return false;
}

void QuitLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack && getParent()) exitCancelPress(nullptr);
}
