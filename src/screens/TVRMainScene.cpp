/*
 * Builds the home screen from two layout tables and three reel nodes, and ties its input to one
 * count of open dialogs. Opening a dialog or prompt raises the count, switches buttons and reels
 * through applyInput and pauses the screen's own listeners. The dismiss callbacks lower it, and
 * once it is back at zero the layer code returns to LAYER_HOME and the listeners are resumed. Reel
 * positions travel as one text, written before leaving for play or the chip shop and read back at
 * the end of building. While the layer is on stage a scheduled tick moves the reels.
 */
#include "screens/TVRMainScene.h"

#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "app/TVRSound.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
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

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::menu;
using TVRLayout::sprite;

// clang-format off
const TVRLayout::Row kHomeLayout[] = {
    sprite("backgroundSprite", "homepage_bg_down_normal", "homepage_bgdown").in("homeBgBatch"),
    sprite("deskSprite", "homepage_bg_desk_normal", kCentre).in("homeItemBatch"),
    sprite("lightSprite", "homepage_bg_light01_normal", "homepage_light").in("homeItemBatch"),
    menu("homeMenu", 3),
    item("staticsItem", "homepage_btn_statics_normal", "homepage_btn_statics_selected", "homepage_btn_statics", "homeMenu"),
    item("rateItem", "homepage_btn_rate_normal", "homepage_btn_rate_selected", "homepage_btn_rate", "homeMenu"),
    item("qbNetItem", "homepage_btn_more_normal", "homepage_btn_more_selected", "homepage_btn_qbnet", "homeMenu"),
    item("helpItem", "homepage_btn_help_normal", "homepage_btn_help_selected", "homepage_btn_help", "homeMenu"),
    item("playItem", "homepage_btn_play_normal", "homepage_btn_play_selected", "homepage_btn_play", "homeMenu"),
    item("settingItem", "homepage_btn_setting_normal", "homepage_btn_setting_selected", "homepage_btn_setting", "homeMenu"),
    item("buyChipsItem", "homepage_btn_buychips_normal", "homepage_btn_buychips_on", "homepage_btn_buychips", "homeMenu"),
};

// The rate prompt, on its own layer.
const TVRLayout::Row kRateLayout[] = {
    sprite("rateBackground", "bg_rate_normal", kCentre),
    menu("rateMenu", 0),
    item("rateCancelItem", "common_btn_no_normal", "common_btn_no_selected", "rateus_btn_cancel", "rateMenu"),
    item("rateOkItem", "common_btn_yes_normal", "common_btn_yes_selected", "rateus_btn_ok", "rateMenu"),
};
// clang-format on

}  // namespace

// If the layer comes back null the scene is still returned, only empty.
eng::Scene* TVRMainScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRMainScene* layer = eng::createNode<TVRMainScene>()) scene->addChild(layer);
    return scene;
}

// The references are dropped by hand because member destructors run only after this body. Left to
// them, the batches, reels and prompt would still be held while the director purges its caches.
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
    // Sheets are loaded, and the batches named and added, before initViewWithImage: its layout
    // rows look up the frames and "homeItemBatch" and "homeBgBatch" by name.
    frames.addSpriteFramesWithFile("homeItem.plist", "homeItem.pvr.ccz");
    frames.addSpriteFramesWithFile("homeBg.plist", "homeBg.pvr.ccz");
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    homeItemBatch = eng::SpriteBatchNode::create("homeItem.pvr.ccz", kBatchCapacity);
    homeItemBatch->setName("homeItemBatch");
    // Draw order: background batch at 1, reels at 2, this batch with desk and light at 3, dialogs
    // and the rate prompt at 5.
    addChild(homeItemBatch.get(), 3);
    homeBgBatch = eng::SpriteBatchNode::create("homeBg.pvr.ccz", kBatchCapacity);
    homeBgBatch->setName("homeBgBatch");
    addChild(homeBgBatch.get(), 1);
    spinAfterHelp = false;

    initViewWithImage();

    GameApp* a = screens::app();
    TVRGameStates* s = screens::states();
    eng::Vec2 bannerAt = TVRNodes::position("common_admob");
    // The count is raised before it is read, so a stored 4 is judged as 5 by the rate prompt rule
    // below. Without game states it is taken as 0.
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
    // The prompt does not stop the reels, so when both are due on one build the first-visit spin
    // below runs underneath it.
    if (rules::ratePromptDue(runCount)) ratelayer();
    // The flag is used up here, so later builds leave the reels at their restored positions until
    // something sets it again.
    if (s && s->getFirstEnterMain()) {
        s->setFirstEnterMain(false);
        if (runCount != 1 && !autoHelp) spinReels();
    }
    setKeyboardEnabled(true);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME);
    return true;
}

// Order matters at both ends: the batches must already be children when the layout is built, and
// the reels must exist before loadRestorePoint fills them.
void TVRMainScene::initViewWithImage() {
    const TVRConfig& c = screens::settings();
    const float spinTimes[3] = {c.getspinTime1(), c.getspinTime2(), c.getspinTime3()};
    const char* names[3] = {"leftReel", "middleReel", "rightReel"};
    for (int i = 0; i < 3; ++i) {
        // Reels count from 1 here but from 0 in the array: i = 2 makes reel 3, "rightReel", with
        // spinTime3. A reel that cannot be created leaves a null slot, which is why the loops over
        // reels test each one.
        TVRPlayLayer* reel = TVRPlayLayer::create(LEVEL_HOME, i + 1);
        if (!reel) continue;
        reel->setName(names[i]);
        reel->setSpinTime(spinTimes[i]);
        reel->setpageIndex(LEVEL_HOME);
        addChild(reel, 2);
        reels[static_cast<size_t>(i)] = reel;
    }

    const TVRLayout::Built b = TVRLayout::build(this, kHomeLayout);
    lightSprite = b.sprite("lightSprite");
    eng::Animation* blink =
        eng::Animation::createWithFrameNames({TVRNodes::imageName("homepage_bg_light01_normal"),
                                              TVRNodes::imageName("homepage_bg_light02_normal")},
                                             kLightFrameSeconds);
    // Two frames at 0.5 s played forward and then reversed give 01, 02, 02, 01, so in the running
    // loop each picture stays for a full second and a cycle takes 2 s. With no frames found the
    // light simply stays still.
    if (!blink->getFrames().empty()) {
        eng::Animate* on = eng::Animate::create(blink);
        lightSprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create({on, static_cast<eng::FiniteTimeAction*>(on->reverse())})));
    }
    staticsItem = b.item("staticsItem", [this](eng::MenuItem* i) { staticsPress(i); });
    rateItem = b.item("rateItem", [this](eng::MenuItem* i) { ratePress(i); });
    qbNetItem = b.item("qbNetItem", [this](eng::MenuItem* i) { qbNetPress(i); });
    helpItem = b.item("helpItem", [this](eng::MenuItem* i) { helpPress(i); });
    playItem = b.item("playItem", [this](eng::MenuItem* i) { playPress(i); });
    settingItem = b.item("settingItem", [this](eng::MenuItem* i) { settingPress(i); });
    buyChipsItem = b.item("buyChipsItem", [this](eng::MenuItem* i) { buyCoinsPress(i); });
    homeMenu = b.menu("homeMenu");

    GameApp* a = screens::app();
    // Playback is started only when sound is on and isPlaySound() is false, so coming back to this
    // screen does not start it over a running one.
    if (a && a->sound && TVRCues::soundOn() && !a->sound->isPlaySound()) a->playBackgroundSound();
    loadRestorePoint();
}

// The tick lives only while the layer is on stage: onExit drops it under the same key, so a home
// screen off stage moves no reels.
void TVRMainScene::onEnter() {
    schedule([this](float dt) { tick(dt); }, 1.0f / 60, kTickKey);
    // A prompt or page opened while the screen was built: its listeners exist only now.
    if (dialogsOpen_ > 0) screens::pauseOwnInput(this);
}

void TVRMainScene::onExit() {
    unschedule(kTickKey);
}

void TVRMainScene::tick(float dt) {
    for (auto& r : reels)
        if (r) r->update(dt);
}

// A fresh snapshot on each call. A change to dialogsOpen_ or leaving_ therefore reaches the
// buttons and reels only at the next applyInput, while the back key asks again on each press.
rules::ScreenInputState TVRMainScene::inputState() const {
    rules::ScreenInputState s;
    s.screen = rules::InputScreen::Home;
    s.dialogsOpen = dialogsOpen_;
    s.leaving = leaving_;
    return s;
}

// Sets everything from the current state instead of toggling, so it may be called again after any
// change without upsetting the result.
void TVRMainScene::applyInput() {
    const rules::LiveInput in = rules::liveInput(inputState());
    for (eng::MenuItemImage* item :
         {staticsItem, rateItem, qbNetItem, helpItem, playItem, settingItem, buyChipsItem})
        if (item) item->setEnabled(in.menu);
    for (auto& r : reels)
        if (r) r->setTouchEnabled(in.reelTouch);
}

// The count goes up before applyInput, which reads it. With two things open it stands at 2, and
// closing one of them leaves 1, so the screen stays covered.
void TVRMainScene::dialogOpened() {
    ++dialogsOpen_;
    applyInput();
    screens::pauseOwnInput(this);
}

void TVRMainScene::dialogClosed() {
    // The floor keeps an unmatched close from taking the count to -1, after which the next dialog
    // would bring it to 0 and count as none open.
    if (dialogsOpen_ > 0) --dialogsOpen_;
    applyInput();
    if (dialogsOpen_ > 0) return;
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME);
    // The buttons already follow applyInput at this point; only the screen's own listeners wait
    // for the delayed resume.
    resumeEventlistener();
}

void TVRMainScene::stopReels() {
    for (auto& r : reels)
        if (r) r->stop();
}

void TVRMainScene::spinReels() {
    for (auto& r : reels)
        if (r) r->spin();
}

// All or nothing: a missing reel returns before the save, so the stored text keeps its earlier
// value instead of becoming a partial one. Both callers stop the reels first, and the snap comes
// before each string is read so that the text describes an aligned reel.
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
    // The whole text is split and checked before a reel is touched, so a bad one cannot move some
    // reels and leave the others.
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
    if (leaving_) return;
    // Nothing in this class sets the flag back: a second press returns above, and the scene is
    // replaced once. It is set before applyInput so that the input rule already sees the screen
    // leaving.
    leaving_ = true;
    applyInput();
    stopReels();
    saveRestorePoint();
    eng::Director::instance().replaceScene(TVRChoseLevelScene::scene());
}

void TVRMainScene::openDialog(eng::Layer* dialog, int layerCode) {
    addChild(dialog, 5);
    // Set after the dialog was created, so this code wins over one written during its creation.
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(layerCode);
    dialogOpened();
}

void TVRMainScene::staticsPress(eng::MenuItem*) {
    TVRCues::click();
    stopReels();
    TVRStatsLayer* stats = TVRStatsLayer::create();
    // A failed create returns before the count is raised, so the buttons stay live and the reels
    // are merely stopped.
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
    // Paused only once the dialog exists and is a child, so a failed create cannot leave the
    // director stopped. The matching resume is in TVRSettingLayerDidDissmiss, which the dialog
    // must therefore reach however it is closed.
    eng::Director::instance().pause();
    dialogOpened();
}

void TVRMainScene::closedDialog() {
    dialogClosed();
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
    // One-shot: only a help page opened by init ends in a spin. One opened with the button finds
    // the flag false and leaves the reels at rest.
    if (spinAfterHelp) {
        spinAfterHelp = false;
        spinReels();
    }
    closedDialog();
    return true;
}

bool TVRMainScene::quitLayerDidDissmiss(QuitLayer*) {
    // QuitLayer hid the banner in its init, so each dismissal has to bring it back.
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(true, eng::Vec2(80, 120));
    closedDialog();
    return true;
}

void TVRMainScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::kKeyBack) return;
    TVRConfig* c = screens::config();
    // Both tests are needed: the rate prompt leaves the layer code at LAYER_HOME, and then only
    // the input rule, through the dialog count, holds the back key off.
    if (!c || c->getcurrentLayer() != LAYER_HOME || !rules::liveInput(inputState()).backKey) return;
    QuitLayer* quit = QuitLayer::create();
    if (!quit) return;
    quit->setDelegate(this);
    // Added directly and not through openDialog, since QuitLayer's init has already set its own
    // layer code.
    addChild(quit, 5);
    dialogOpened();
}

// ---- rate prompt ----

void TVRMainScene::ratelayer() {
    // A prompt that is already up is left alone, so it is counted only once.
    if (rateLayer) return;
    rateLayer = eng::Layer::create();
    rateLayer->setName("rateLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("rateBg.plist", "rateBg.pvr.ccz");
    const TVRLayout::Built b = TVRLayout::build(rateLayer.get(), kRateLayout);
    rateCancelItem = b.item("rateCancelItem", [this](eng::MenuItem* i) { rateCancelPress(i); });
    rateOkItem = b.item("rateOkItem", [this](eng::MenuItem* i) { rateOKPress(i); });
    addChild(rateLayer.get(), 5);
    // The back key waits while the prompt is up: a quit dialog opened over it
    // would give the seven buttons back under the prompt.
    dialogOpened();
}

void TVRMainScene::closeRateLayer() {
    // Lets a second call pass without lowering the count again for the same prompt.
    if (!rateLayer) return;
    dialogClosed();
    if (rateLayer) {
        eng::RefPtr<eng::Layer> keep = rateLayer;
        rateLayer->removeFromParent(true);
        rateLayer.reset();
    }
    // Both items belonged to the removed layer, so the pointers must not outlive it.
    rateOkItem = rateCancelItem = nullptr;
}

void TVRMainScene::rateOKPress(eng::MenuItem*) {
    // The prompt goes first, which gives back its place in the dialog count; then the rate
    // button's own handler does the rest.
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
