#include "screens/TVRMainScene.h"

#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "app/TVRSound.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "play/TVRPlayLayer.h"
#include "rules/HomeRestore.h"
#include "rules/RatePrompt.h"
#include "screens/TVRChoseLevelScene.h"
#include "store/TVRGameStates.h"

namespace {

const char* const kRestoreKey = TVRGameStates::kKeyHomeRestore;
const char kTickKey[] = "tick";
constexpr int kBatchCapacity = 29;
constexpr float kLightFrameSeconds = 0.5f;

}  // namespace

eng::Scene* TVRMainScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRMainScene* layer = eng::createNode<TVRMainScene>()) scene->addChild(layer);
    return scene;
}

TVRMainScene::~TVRMainScene() {
    homeItemBatch.reset();
    homeBgBatch.reset();
    for (auto& r : reels) r.reset();
    rateLayer.reset();
    eng::Director::instance().purgeCachedData();
}

bool TVRMainScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRMainScene");
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("homeItem.plist", "homeItem.pvr.ccz");
    frames.addSpriteFramesWithFile("homeBg.plist", "homeBg.pvr.ccz");
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    homeItemBatch = eng::SpriteBatchNode::create("homeItem.pvr.ccz", kBatchCapacity);
    homeItemBatch->setName("homeItemBatch");
    addChild(homeItemBatch.get(), 3);
    homeBgBatch = eng::SpriteBatchNode::create("homeBg.pvr.ccz", kBatchCapacity);
    homeBgBatch->setName("homeBgBatch");
    addChild(homeBgBatch.get(), 1);
    spinAfterHelp = false;

    initViewWithImage();

    GameApp* a = screens::app();
    TVRGameStates* s = screens::states();
    eng::Vec2 bannerAt = TVRNodes::position("common_admob");
    if (s) s->setRunCount(s->getRunCount() + 1);
    int runCount = s ? s->getRunCount() : 0;
    // The help page on its own: the count is launches plus home builds, so it
    // is at least 2 here and this never opens; kept as the design has it.
    bool autoHelp = s && runCount == 1 && s->getFirstEnterMain();
    if (autoHelp) {
        spinAfterHelp = true;
        helpPress(nullptr);
    } else if (a) {
        a->showOrCloseAdMob(true, bannerAt);
    }
    if (rules::ratePromptDue(runCount)) ratelayer();
    if (s && s->getFirstEnterMain()) {
        s->setFirstEnterMain(false);
        if (runCount != 1 && !autoHelp) spinReels();
    }
    setKeyboardEnabled(true);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME);
    return true;
}

void TVRMainScene::initViewWithImage() {
    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = screens::frameSprite("homepage_bg_down_normal", "backgroundSprite");
    bg->setPosition(TVRNodes::position("homepage_bgdown"));
    homeBgBatch->addChild(bg);

    const TVRConfig& c = screens::settings();
    const float spinTimes[3] = {c.getspinTime1(), c.getspinTime2(), c.getspinTime3()};
    const char* names[3] = {"leftReel", "middleReel", "rightReel"};
    for (int i = 0; i < 3; ++i) {
        TVRPlayLayer* reel = TVRPlayLayer::create(LEVEL_HOME, i + 1);
        if (!reel) continue;
        reel->setName(names[i]);
        reel->setSpinTime(spinTimes[i]);
        reel->setpageIndex(LEVEL_HOME);
        addChild(reel, 2);
        reels[static_cast<size_t>(i)] = reel;
    }

    eng::Sprite* desk = screens::frameSprite("homepage_bg_desk_normal", "deskSprite");
    desk->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    homeItemBatch->addChild(desk);
    lightSprite = screens::frameSprite("homepage_bg_light01_normal", "lightSprite");
    lightSprite->setPosition(TVRNodes::position("homepage_light"));
    homeItemBatch->addChild(lightSprite);
    eng::Animation* blink =
        eng::Animation::createWithFrameNames({TVRNodes::imageName("homepage_bg_light01_normal"),
                                              TVRNodes::imageName("homepage_bg_light02_normal")},
                                             kLightFrameSeconds);
    if (!blink->getFrames().empty()) {
        eng::Animate* on = eng::Animate::create(blink);
        lightSprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create({on, static_cast<eng::FiniteTimeAction*>(on->reverse())})));
    }

    staticsItem = screens::frameItem("homepage_btn_statics_normal", "homepage_btn_statics_selected",
                                     "homepage_btn_statics", "staticsItem",
                                     [this](eng::MenuItem* i) { staticsPress(i); });
    rateItem =
        screens::frameItem("homepage_btn_rate_normal", "homepage_btn_rate_selected", "homepage_btn_rate",
                           "rateItem", [this](eng::MenuItem* i) { ratePress(i); });
    qbNetItem =
        screens::frameItem("homepage_btn_more_normal", "homepage_btn_more_selected", "homepage_btn_qbnet",
                           "qbNetItem", [this](eng::MenuItem* i) { qbNetPress(i); });
    helpItem =
        screens::frameItem("homepage_btn_help_normal", "homepage_btn_help_selected", "homepage_btn_help",
                           "helpItem", [this](eng::MenuItem* i) { helpPress(i); });
    playItem =
        screens::frameItem("homepage_btn_play_normal", "homepage_btn_play_selected", "homepage_btn_play",
                           "playItem", [this](eng::MenuItem* i) { playPress(i); });
    settingItem = screens::frameItem("homepage_btn_setting_normal", "homepage_btn_setting_selected",
                                     "homepage_btn_setting", "settingItem",
                                     [this](eng::MenuItem* i) { settingPress(i); });
    buyChipsItem = screens::frameItem("homepage_btn_buychips_normal", "homepage_btn_buychips_on",
                                      "homepage_btn_buychips", "buyChipsItem",
                                      [this](eng::MenuItem* i) { buyCoinsPress(i); });
    homeMenu =
        eng::Menu::create({staticsItem, rateItem, qbNetItem, helpItem, playItem, settingItem, buyChipsItem});
    homeMenu->setName("homeMenu");
    homeMenu->setPosition(eng::Vec2(0, 0));
    addChild(homeMenu, 3);

    GameApp* a = screens::app();
    if (a && a->sound && TVRCues::soundOn() && !a->sound->isPlaySound()) a->playBackgroundSound();
    loadRestorePoint();
}

void TVRMainScene::onEnter() {
    schedule([this](float dt) { tick(dt); }, 1.0f / 60, kTickKey);
    // A prompt or page opened while the screen was built: its listeners exist only now.
    if (rateLayer || getChildByName("TVRHelpLayer")) screens::pauseOwnInput(this);
}

void TVRMainScene::onExit() {
    unschedule(kTickKey);
}

void TVRMainScene::tick(float dt) {
    for (auto& r : reels)
        if (r) r->update(dt);
}

void TVRMainScene::setMenuIsEnable(bool enable) {
    for (eng::MenuItemImage* item :
         {staticsItem, rateItem, qbNetItem, helpItem, playItem, settingItem, buyChipsItem})
        item->setEnabled(enable);
}

void TVRMainScene::stopReels() {
    for (auto& r : reels)
        if (r) r->stop();
}

void TVRMainScene::spinReels() {
    for (auto& r : reels)
        if (r) r->spin();
}

void TVRMainScene::setReelsTouch(bool enable) {
    for (auto& r : reels)
        if (r) r->setTouchEnabled(enable);
}

void TVRMainScene::saveRestorePoint() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    rules::HomeReelTexts texts;
    for (size_t i = 0; i < 3; ++i) {
        if (!reels[i]) return;
        reels[i]->snapToRest();
        texts[i] = reels[i]->getRestoreString()->str();
    }
    s->saveCurrentGameStates(kRestoreKey, rules::joinHomeRestore(texts));
}

void TVRMainScene::loadRestorePoint() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    std::string text = s->loadCurrentGameStates(kRestoreKey);
    if (text.empty()) return;
    auto parts = rules::splitHomeRestore(text);
    if (!parts) {
        eng::log("HOME: restore text \"%s\" is not three reels; the reels stay as built", text.c_str());
        return;
    }
    for (size_t i = 0; i < 3; ++i)
        if (reels[i]) reels[i]->loadRestorePoint(eng::String::create((*parts)[i]));
}

// ---- buttons ----

void TVRMainScene::ratePress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    if (GameApp* a = screens::app()) a->openRateUS();
}

void TVRMainScene::qbNetPress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    if (GameApp* a = screens::app()) a->openMoreGame();
}

void TVRMainScene::buyCoinsPress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    saveRestorePoint();
    if (TVRConfig* c = screens::config()) c->setreturnLayer(LAYER_HOME);
    if (GameApp* a = screens::app()) a->buyChips();
}

void TVRMainScene::playPress(eng::MenuItem*) {
    stopReels();
    saveRestorePoint();
    eng::Director::instance().replaceScene(TVRChoseLevelScene::scene());
}

void TVRMainScene::openDialog(eng::Layer* dialog, int layerCode) {
    addChild(dialog, 5);
    setMenuIsEnable(false);
    setReelsTouch(false);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(layerCode);
    screens::pauseOwnInput(this);
}

void TVRMainScene::staticsPress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    TVRStatsLayer* stats = TVRStatsLayer::create();
    if (!stats) return;
    stats->setDelegate(this);
    openDialog(stats, LAYER_HOME_STATS);
}

void TVRMainScene::helpPress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    TVRHelpLayer* help = TVRHelpLayer::create();
    if (!help) return;
    help->setDelegate(this);
    openDialog(help, LAYER_HELP);
}

void TVRMainScene::settingPress(eng::MenuItem*) {
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME_SETTINGS);
    TVRCues::click();
    stopReels();
    TVRSettingLayer* settings = TVRSettingLayer::create(SETTING_HOME);
    if (!settings) return;
    settings->setDelegate(this);
    addChild(settings, 5);
    setMenuIsEnable(false);
    eng::Director::instance().pause();
    setReelsTouch(false);
    screens::pauseOwnInput(this);
}

void TVRMainScene::closedDialog() {
    setMenuIsEnable(true);
    setReelsTouch(true);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME);
    resumeEventlistener();
}

bool TVRMainScene::TVRSettingLayerDidDissmiss(TVRSettingLayer*) {
    eng::Director::instance().resume();
    closedDialog();
    return true;
}

bool TVRMainScene::TVRStatsDidDissmiss(TVRStatsLayer*) {
    closedDialog();
    return true;
}

bool TVRMainScene::TVRHelpLayerDidDissmiss(TVRHelpLayer*) {
    if (spinAfterHelp) {
        spinAfterHelp = false;
        spinReels();
    }
    closedDialog();
    return true;
}

bool TVRMainScene::quitLayerDidDissmiss(QuitLayer*) {
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(true, eng::Vec2(80, 120));
    closedDialog();
    return true;
}

void TVRMainScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::kKeyBack) return;
    TVRConfig* c = screens::config();
    if (!c || c->getcurrentLayer() != LAYER_HOME) return;
    QuitLayer* quit = QuitLayer::create();
    if (!quit) return;
    quit->setDelegate(this);
    setMenuIsEnable(false);
    addChild(quit, 5);
    screens::pauseOwnInput(this);
}

// ---- rate prompt ----

void TVRMainScene::ratelayer() {
    if (rateLayer) return;
    rateLayer = eng::Layer::create();
    rateLayer->setName("rateLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("rateBg.plist", "rateBg.pvr.ccz");
    eng::Size win = eng::Director::instance().getWinSize();
    eng::Sprite* bg = screens::frameSprite("bg_rate_normal", "rateBackground");
    bg->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    rateLayer->addChild(bg);
    rateCancelItem = screens::frameItem("common_btn_no_normal", "common_btn_no_selected", "rateus_btn_cancel",
                                        "rateCancelItem", [this](eng::MenuItem* i) { rateCancelPress(i); });
    rateOkItem = screens::frameItem("common_btn_yes_normal", "common_btn_yes_selected", "rateus_btn_ok",
                                    "rateOkItem", [this](eng::MenuItem* i) { rateOKPress(i); });
    eng::Menu* menu = eng::Menu::create({rateCancelItem, rateOkItem});
    menu->setName("rateMenu");
    menu->setPosition(eng::Vec2(0, 0));
    rateLayer->addChild(menu, 0);
    addChild(rateLayer.get(), 5);
    setMenuIsEnable(false);
    setReelsTouch(false);
    // The back key waits while the prompt is up: a quit dialog opened over it
    // would give the seven buttons back under the prompt.
    screens::pauseOwnInput(this);
}

void TVRMainScene::closeRateLayer() {
    setMenuIsEnable(true);
    setReelsTouch(true);
    if (rateLayer) {
        eng::RefPtr<eng::Layer> keep = rateLayer;
        rateLayer->removeFromParent(true);
        rateLayer.reset();
    }
    rateOkItem = rateCancelItem = nullptr;
    resumeEventlistener();
}

void TVRMainScene::rateOKPress(eng::MenuItem*) {
    closeRateLayer();
    ratePress(nullptr);
}

void TVRMainScene::rateCancelPress(eng::MenuItem*) {
    closeRateLayer();
}

// ---- input resume ----

void TVRMainScene::resumeEventlistener() {
    screens::resumeOwnInputLater(this);
}

void TVRMainScene::scheduleTick(float) {
    screens::resumeOwnInput(this);
}
