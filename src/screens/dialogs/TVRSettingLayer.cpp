/*
 * Builds one of two settings pages, chosen by type, and writes each switch straight to the shared
 * game record. The music and shake buttons show their selected image while the setting is off, so
 * image and record must be changed together. Leaving goes through one function, which reports
 * either a plain dismissal or a return to the menu and then removes the layer. A finished flag
 * keeps the buttons and the back key from leaving twice.
 */
#include "screens/dialogs/TVRSettingLayer.h"

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/SpriteFrameCache.h"
#include "store/TVRGameStates.h"

namespace {

// Null when there is no app object or it has no record; callers check for this before use.
TVRGameStates* record() {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->gameStates.get() : nullptr;
}

// A missing record counts as music off, so the button then starts in its selected state.
bool musicFlag() {
    TVRGameStates* r = record();
    return r && r->getIsMusic();
}

}  // namespace

TVRSettingLayer* TVRSettingLayer::create(Setting_Type type) {
    return eng::createNode<TVRSettingLayer>(type);
}

TVRSettingLayer::TVRSettingLayer(Setting_Type type) : type_(type) {
    // Cached data is dropped before the page loads its own images, and again when the dialog is
    // destroyed.
    eng::Director::instance().purgeCachedData();
}

TVRSettingLayer::~TVRSettingLayer() {
    eng::Director::instance().purgeCachedData();
    auto& frames = eng::SpriteFrameCache::instance();
    // The frame lists of both pages are removed, whichever of them this dialog had loaded.
    frames.removeSpriteFramesFromFile("mainSetting.plist");
    frames.removeSpriteFramesFromFile("playSetting.plist");
    frames.removeSpriteFramesFromFile("settingBg.plist");
}

bool TVRSettingLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRSettingLayer");
    // Any type other than SETTING_PLAY gets the home page.
    if (type_ == SETTING_PLAY)
        buildPlay();
    else
        buildHome();
    setKeyboardEnabled(true);
    return true;
}

void TVRSettingLayer::buildHome() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("mainSetting.plist");
    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = TVRNodes::sprite("main_setting_bg_page_normal");
    bg->setName("background");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg);
    musicItem = TVRNodes::item("setting_btn_sound_normal", "setting_btn_sound_selected", "",
                               [this](eng::MenuItem* s) { musicPress(s); });
    shakeItem = TVRNodes::item("setting_btn_shake_normal", "setting_btn_shake_selected", "",
                               [this](eng::MenuItem* s) { shakePress(s); });
    // The close button uses the same image for both states, so it shows no change while pressed.
    eng::MenuItemImage* close = TVRNodes::item("main_setting_btn_back_normal", "main_setting_btn_back_normal",
                                               "", [this](eng::MenuItem* s) { closePress(s); });
    musicItem->setName("musicItem");
    shakeItem->setName("shakeItem");
    close->setName("closeItem");
    musicItem->setPosition(TVRNodes::position("setting_menu_btn_music"));
    shakeItem->setPosition(TVRNodes::position("setting_menu_btn_shake"));
    close->setPosition(TVRNodes::position("setting_menu_btn_close"));
    TVRGameStates* r = record();
    if (!musicFlag()) musicItem->setSelected(true);
    // Unlike music, shake is shown as on when there is no record, since only a stored false
    // selects the button.
    if (r && !r->getIsShark()) shakeItem->setSelected(true);
    eng::Menu* menu = eng::Menu::create({musicItem, shakeItem, close});
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

// The page used during play offers music, menu and rating but no shake button, so shakeItem is not
// set here. Its music button has its own handler, which leaves the background sound alone.
void TVRSettingLayer::buildPlay() {
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("playSetting.plist");
    frames.addSpriteFramesWithFile("settingBg.plist");
    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = TVRNodes::sprite("common_sitting_page_normal");
    bg->setName("background");
    bg->setPosition(win.width / 2, win.height / 2);
    addChild(bg);
    musicItem = TVRNodes::item("sitting_btn_music_normal", "sitting_btn_music_selected", "",
                               [this](eng::MenuItem* s) { playmusicPress(s); });
    menuItem = TVRNodes::item("sitting_btn_menu_normal", "sitting_btn_menu_selected", "",
                              [this](eng::MenuItem* s) { menuPress(s); });
    rateItem = TVRNodes::item("sitting_btn_rateus_normal", "sitting_btn_rateus_selected", "",
                              [this](eng::MenuItem* s) { rateusPress(s); });
    eng::MenuItemImage* close = TVRNodes::item("setting_btn_back_normal", "setting_btn_back_normal", "",
                                               [this](eng::MenuItem* s) { closePress(s); });
    musicItem->setName("musicItem");
    menuItem->setName("menuItem");
    rateItem->setName("rateItem");
    close->setName("closeItem");
    musicItem->setPosition(TVRNodes::position("setting_play_btn_music"));
    menuItem->setPosition(TVRNodes::position("setting_play_btn_menu"));
    rateItem->setPosition(TVRNodes::position("setting_play_btn_rateus"));
    close->setPosition(TVRNodes::position("setting_play_btn_close"));
    if (!musicFlag()) musicItem->setSelected(true);
    eng::Menu* menu = eng::Menu::create({musicItem, menuItem, rateItem, close});
    menu->setName("menu");
    menu->setPosition(0, 0);
    addChild(menu, 1);
}

// The home page switch takes effect at once: besides storing the flag it pauses or starts the
// background sound. Without a record nothing happens.
void TVRSettingLayer::musicPress(eng::MenuItem*) {
    TVRGameStates* r = record();
    GameApp* app = GameApp::sharedGameApp();
    if (!r) return;
    if (r->getIsMusic()) {
        // The click belongs to switching off only, and it is requested while the flag still says
        // that music is on.
        TVRCues::click();
        r->setIsMusic(false);
        musicItem->setSelected(true);
        if (app) app->pauseBackgroundSound();
    } else {
        r->setIsMusic(true);
        musicItem->setSelected(false);
        if (app) app->playBackgroundSound();
    }
}

// Stores the flag and updates the button like musicPress, but neither pauses nor starts the
// background sound.
void TVRSettingLayer::playmusicPress(eng::MenuItem*) {
    TVRGameStates* r = record();
    if (!r) return;
    if (r->getIsMusic()) {
        TVRCues::click();
        r->setIsMusic(false);
        musicItem->setSelected(true);
    } else {
        r->setIsMusic(true);
        musicItem->setSelected(false);
    }
}

void TVRSettingLayer::shakePress(eng::MenuItem*) {
    TVRCues::click();
    TVRGameStates* r = record();
    // The click has sounded by now even if nothing can be switched. The button exists on the home
    // page only.
    if (!r || !shakeItem) return;
    // Selected means off: with shake on, a press selects the button and stores false; the next
    // press reverses both.
    if (r->getIsShark()) {
        shakeItem->setSelected(true);
        r->setIsShark(false);
    } else {
        shakeItem->setSelected(false);
        r->setIsShark(true);
    }
}

void TVRSettingLayer::closePress(eng::MenuItem*) {
    if (finished_) return;
    TVRCues::click();
    finish(false);
}

void TVRSettingLayer::menuPress(eng::MenuItem*) {
    // Leaving by any route sets the flag, so a further press neither clicks nor notifies the
    // listener again.
    if (finished_) return;
    TVRCues::click();
    finish(true);
}

void TVRSettingLayer::rateusPress(eng::MenuItem*) {
    if (finished_) return;
    TVRCues::click();
    // The dialog leaves first and the rating page opens afterwards. finish may release this
    // object, so the line after it uses the global app and no member.
    finish(false);
    if (GameApp* app = GameApp::sharedGameApp()) app->openRateUS();
}

void TVRSettingLayer::onKeyReleased(int keyCode, eng::Event*) {
    // The back key counts as a plain dismissal, never as a return to the menu, and makes no click.
    if (keyCode == eng::kKeyBack && !finished_) finish(false);
}

void TVRSettingLayer::finish(bool toMenu) {
    // Set before the callback, so an input handled while the listener runs can't finish a second
    // time.
    finished_ = true;
    if (delegate) {
        // The listener hears exactly one of the two calls. It runs while the dialog is still
        // attached, unless it removes the dialog itself.
        if (toMenu)
            delegate->TVRSettingLayerToMenu(this);
        else
            delegate->TVRSettingLayerDidDissmiss(this);
    }
    // Kept as the last step because no extra reference is held here: the object may be gone once
    // its parent lets go of it.
    removeFromParent(true);
}
