/*
 * Builds one of two settings pages, for the home screen or for play, and writes each switch
 * straight to the shared game record. An item in its selected look means that the setting is off.
 * Close, menu, rate and the back key all go through finish(), which tells the delegate which way
 * the page ended and then removes it. finished_ lets that happen once.
 */
#include "screens/dialogs/TVRSettingLayer.h"

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "store/TVRGameStates.h"

namespace {

// Null while there is no app or no record, so callers have to test the result.
TVRGameStates* record() {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->gameStates.get() : nullptr;
}

// A missing record reads as music off, so the music item then shows its off look.
bool musicFlag() {
    TVRGameStates* r = record();
    return r && r->getIsMusic();
}

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::menu;
using TVRLayout::sprite;

// clang-format off
const TVRLayout::Row kHomeLayout[] = {
    sprite("background", "main_setting_bg_page_normal", kCentre),
    menu("menu", 1),
    item("musicItem", "setting_btn_sound_normal", "setting_btn_sound_selected", "setting_menu_btn_music", "menu"),
    item("shakeItem", "setting_btn_shake_normal", "setting_btn_shake_selected", "setting_menu_btn_shake", "menu"),
    item("closeItem", "main_setting_btn_back_normal", "main_setting_btn_back_normal", "setting_menu_btn_close", "menu"),
};

// Has menu and rate buttons in place of the shake switch. The close item uses one image for both
// states, so it looks the same while pressed.
const TVRLayout::Row kPlayLayout[] = {
    sprite("background", "common_sitting_page_normal", kCentre),
    menu("menu", 1),
    item("musicItem", "sitting_btn_music_normal", "sitting_btn_music_selected", "setting_play_btn_music", "menu"),
    item("menuItem", "sitting_btn_menu_normal", "sitting_btn_menu_selected", "setting_play_btn_menu", "menu"),
    item("rateItem", "sitting_btn_rateus_normal", "sitting_btn_rateus_selected", "setting_play_btn_rateus", "menu"),
    item("closeItem", "setting_btn_back_normal", "setting_btn_back_normal", "setting_play_btn_close", "menu"),
};
// clang-format on

}  // namespace

TVRSettingLayer* TVRSettingLayer::create(Setting_Type type) {
    return eng::createNode<TVRSettingLayer>(type);
}

// The purge comes before init() loads this page's frames, so it cannot affect them.
TVRSettingLayer::TVRSettingLayer(Setting_Type type) : type_(type) {
    eng::Director::instance().purgeCachedData();
}

TVRSettingLayer::~TVRSettingLayer() {
    eng::Director::instance().purgeCachedData();
    // Names the lists of both pages whatever the type, although home loads only the first and play
    // only the other two.
    auto& frames = eng::SpriteFrameCache::instance();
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
    const TVRLayout::Built built = TVRLayout::build(this, kHomeLayout);
    musicItem = built.item("musicItem", [this](eng::MenuItem* s) { musicPress(s); });
    shakeItem = built.item("shakeItem", [this](eng::MenuItem* s) { shakePress(s); });
    built.item("closeItem", [this](eng::MenuItem* s) { closePress(s); });
    TVRGameStates* r = record();
    // Both items start in their normal look, which means on, so only a setting that is off needs a
    // change here. Without a record music shows as off but shake as on.
    if (!musicFlag()) musicItem->setSelected(true);
    if (r && !r->getIsShark()) shakeItem->setSelected(true);
}

void TVRSettingLayer::buildPlay() {
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("playSetting.plist");
    frames.addSpriteFramesWithFile("settingBg.plist");
    const TVRLayout::Built built = TVRLayout::build(this, kPlayLayout);
    // Uses playmusicPress and not musicPress: on this page the switch changes the flag but does
    // not start or pause the background sound itself.
    musicItem = built.item("musicItem", [this](eng::MenuItem* s) { playmusicPress(s); });
    menuItem = built.item("menuItem", [this](eng::MenuItem* s) { menuPress(s); });
    rateItem = built.item("rateItem", [this](eng::MenuItem* s) { rateusPress(s); });
    built.item("closeItem", [this](eng::MenuItem* s) { closePress(s); });
    if (!musicFlag()) musicItem->setSelected(true);
}

// Flag, look and sound change together. The click is heard only when switching off, and comes
// before the flag is cleared; switching on starts the background sound without a click.
void TVRSettingLayer::musicPress(eng::MenuItem*) {
    TVRGameStates* r = record();
    GameApp* app = GameApp::sharedGameApp();
    if (!r) return;
    if (r->getIsMusic()) {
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

// Same switch as musicPress, without the calls that pause or play the background sound.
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
    // The click sounds even if there is no record to change. The item is tested because the play
    // page has no shake switch.
    if (!r || !shakeItem) return;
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

// The one way out that reports TVRSettingLayerToMenu; the others report a plain dismissal.
void TVRSettingLayer::menuPress(eng::MenuItem*) {
    if (finished_) return;
    TVRCues::click();
    finish(true);
}

void TVRSettingLayer::rateusPress(eng::MenuItem*) {
    if (finished_) return;
    TVRCues::click();
    // The page is closed first, so the delegate hears of a normal dismissal before the rating page
    // opens. What follows uses no member, since the layer may be gone after the removal.
    finish(false);
    if (GameApp* app = GameApp::sharedGameApp()) app->openRateUS();
}

void TVRSettingLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack && !finished_) finish(false);
}

void TVRSettingLayer::finish(bool toMenu) {
    // Set before the delegate runs, so a press or key that arrives during the call finds the page
    // finished. The callers test the flag; finish() itself does not.
    finished_ = true;
    if (delegate) {
        if (toMenu)
            delegate->TVRSettingLayerToMenu(this);
        else
            delegate->TVRSettingLayerDidDissmiss(this);
    }
    removeFromParent(true);
}
