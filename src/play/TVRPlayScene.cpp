// The machine screen's life: creation, build order, enter and leave, the
// record and input plumbing the other parts share.
#include "play/TVRPlayScene.h"

#include <cstdlib>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "app/TVRSound.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "play/TVRInterruptedSpin.h"
#include "play/TVRMachineRecord.h"
#include "rules/BetRules.h"
#include "rules/OddRecordValues.h"
#include "store/TVRGameStates.h"

namespace {
// Names the frame step in the scheduler, so onExit takes back exactly what onEnter booked.
const char kTickKey[] = "tick";
}  // namespace

// If the layer can't be made, the scene is still returned, just without it.
eng::Scene* TVRPlayScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRPlayScene* layer = eng::createNode<TVRPlayScene>()) scene->addChild(layer);
    return scene;
}

// look_ gets the classic machine's values at once because the destructor reads its sheet name even
// when init stopped before choosing a machine.
TVRPlayScene::TVRPlayScene() : look_(machineLook(LEVEL_CLASSIC)) {
    eng::Director::instance().purgeCachedData();
}

TVRPlayScene::~TVRPlayScene() {
    // onExit withdraws the saver too, but its callback holds a bare pointer to this screen, so it
    // must not outlive the object.
    bookBackgroundSaver(false);
    eng::Director::instance().purgeCachedData();
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(std::string(look_.itemSheet) + ".plist");
}

bool TVRPlayScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRPlayScene");
    GameApp* app = GameApp::sharedGameApp();
    TVRGameStates* r = record();
    // Input and starting values.
    if (r && r->getIsShark()) setAccelerometerEnabled(true);
    int type = app ? static_cast<int>(app->getPlayType()) : LEVEL_CLASSIC;
    // A play type outside the range from LEVEL_CLASSIC to LEVEL_PIRATES is played as the classic
    // machine, but then the award index is not read from the record.
    const bool known = type >= LEVEL_CLASSIC && type <= LEVEL_PIRATES;
    machine = known ? type : LEVEL_CLASSIC;
    look_ = machineLook(machine);
    play = rules::PlayState();
    play.machine = machine;
    steering = rules::SteeringState();
    steering.machine = machine;
    ladder =
        app && app->config ? rules::ladderFromConfig(*app->config, machine) : rules::defaultLadder(machine);
    currentExp = r ? r->getExp() : 0;
    currentCoins = r ? r->getCurrentCoinToday() : 0;
    if (r && app && app->config) {
        const std::string odd = rules::oddRecordValue(r->getLevel(), currentExp, currentCoins,
                                                      rules::levelThresholdsOf(*app->config));
        if (!odd.empty()) eng::log("PLAY: the record holds %s; played as it is", odd.c_str());
    }
    // Shared sheets and the background batch.
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    frames.addSpriteFramesWithFile("playBgItems.plist", "playBgItems.pvr.ccz");
    bgBatch = eng::SpriteBatchNode::create("playBgItems.pvr.ccz", 29);
    bgBatch->setName("bgBatch");
    // Depth 1 here and 3 for the item batch below keep the machine's items in front of the
    // background.
    addChild(bgBatch, 1);
    // The machine.
    if (known) setAwardIndexFromRecord();
    // Without a configuration, or without a table for this machine, core_ is left unset.
    if (const MachineTable* table = app && app->config ? app->config->tableForLevel(machine) : nullptr)
        core_ = std::make_unique<rules::SpinCore>(machine, *table, ladder);
    maxBet = rules::maxBetFor(machine);
    maxLines = rules::maxLinesFor(machine);
    const std::string sheet = look_.itemSheet;
    frames.addSpriteFramesWithFile(sheet + ".plist", sheet + ".pvr.ccz");
    itemBatch = eng::SpriteBatchNode::create(sheet + ".pvr.ccz", 29);
    itemBatch->setName("itemBatch");
    addChild(itemBatch, 3);
    switch (machine) {
        case LEVEL_FRUIT:
            initFruitView();
            break;
        case LEVEL_ANIMAL:
            initAnimalView();
            break;
        case LEVEL_PIRATES:
            initPiratesView();
            break;
        default:
            initClassView();
            break;
    }
    // The lamps' sound, the restore point with its free spins, buttons and meters.
    if (TVRSound* s = TVRCues::player()) s->playLight1Sound();
    // Comes after play was reset and the machine's view was built. The free spins it brings back
    // must be marked in play before applyInput, which reads both the flag and the count.
    loadRestorePoint();
    updateLineSprite();
    if (play.freeSpinsLeft > 0) {
        play.inFreeSpins = true;
        putUpRestoredCounter();
    }
    applyInput();
    updateLabelData();
    setKeyboardEnabled(true);
    if (app && app->config) app->config->setcurrentLayer(LAYER_PLAY);
    // Seeds the lrand48 sequence from which each reel's spin draws its extra time.
    srand48(static_cast<long>(eng::Clock::nowSeconds()));
    return true;
}

// Booked here and not in init, so the frame step and the saver last only while the screen is on
// stage, and come back if it enters again.
void TVRPlayScene::onEnter() {
    schedule([this](float dt) { tick(dt); }, 1.0f / 60, kTickKey);
    bookBackgroundSaver(true);
}

void TVRPlayScene::onExit() {
    unschedule(kTickKey);
    bookBackgroundSaver(false);
}

void TVRPlayScene::bookBackgroundSaver(bool on) {
    GameApp* app = GameApp::sharedGameApp();
    if (!app) return;
    if (on)
        app->setBackgroundSaver(this, [this] { saveRestorePoint(); });
    else
        app->clearBackgroundSaver(this);
}

// Null without an application or while it has no record, so callers have to check.
TVRGameStates* TVRPlayScene::record() const {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->gameStates.get() : nullptr;
}

int64_t TVRPlayScene::now() const {
    return eng::Clock::nowSeconds();
}

// machineRecord supplies pointers to the record's member functions for this machine, so one line
// serves every machine. It writes into steering, so it must run after init has reset that.
void TVRPlayScene::setAwardIndexFromRecord() {
    if (TVRGameStates* r = record()) steering.awardIndex = (r->*machineRecord(machine).getAwardIndex)();
}

int TVRPlayScene::income() const {
    TVRGameStates* r = record();
    return r ? (r->*machineRecord(machine).getIncome)() : 0;
}

void TVRPlayScene::setIncome(int v) {
    if (TVRGameStates* r = record()) (r->*machineRecord(machine).setIncome)(v);
}

rules::RecordFigures TVRPlayScene::readFigures() const {
    TVRGameStates* r = record();
    if (!r) return rules::RecordFigures();
    rules::RecordFigures f = readMachineFigures(*r, machine);
    // Experience comes from the screen's own copy, not from the record; writeFigures keeps that
    // copy up to date.
    f.exp = currentExp;
    return f;
}

// a holds the figures before a change and b those after it. When the experience differs,
// currentExp is read back from the record instead of copied from b, so the screen follows what the
// record really holds.
void TVRPlayScene::writeFigures(const rules::RecordFigures& a, const rules::RecordFigures& b) {
    TVRGameStates* r = record();
    if (!r) return;
    // Only what changed is written (the record saves at the frame's end).
    writeMachineFigures(*r, machine, a, b);
    if (a.exp != b.exp) currentExp = r->getExp();
}

rules::ScreenInputState TVRPlayScene::inputState() const {
    rules::ScreenInputState s;
    s.screen = rules::InputScreen::Machine;
    s.machine = machine;
    s.dialogsOpen = dialogsOpen_;
    s.leaving = leaving;
    // True from the screen's own flag or from a single reel still turning; reels not yet built are
    // skipped.
    bool turning = spinning;
    for (TVRPlayLayer* reel : {reel1, reel2, reel3}) turning = turning || (reel && reel->getIsSpin());
    s.reelsTurning = turning;
    s.countingUp = countingUp;
    s.flash = jackpotShowing || freeSpinShowing;
    s.inFreeSpins = play.inFreeSpins;
    s.freeSpinsLeft = play.freeSpinsLeft;
    TVRGameStates* r = record();
    s.balance = r ? r->getCurrentCoinToday() : 0;
    s.bet = play.betPerLine;
    s.lines = play.lineCount;
    return s;
}

// Works out every control afresh from the current state, so it can be called after any change and
// in any order. Touch is chosen per reel: with reel1 stopped and the others turning, reel1 gets
// reelTouch and they get turningReelTouch.
void TVRPlayScene::applyInput() {
    const rules::LiveInput in = rules::liveInput(inputState());
    for (eng::MenuItemImage* item : {backItem, settingItem, paytableItem})
        if (item) item->setEnabled(in.menu);
    if (coinItem) coinItem->setEnabled(in.coin);
    if (lineItem && rules::hasLineButton(machine)) lineItem->setEnabled(in.line);
    if (betMaxItem) betMaxItem->setEnabled(in.betMax);
    if (spinItem) spinItem->setEnabled(in.spin);
    // A reel that has stopped keeps still until the spin is settled.
    for (TVRPlayLayer* reel : {reel1, reel2, reel3})
        if (reel) reel->setTouchEnabled(reel->getIsSpin() ? in.turningReelTouch : in.reelTouch);
}

// A count and not a flag, because one dialog can open over another.
void TVRPlayScene::dialogOpened() {
    ++dialogsOpen_;
    applyInput();
}

void TVRPlayScene::dialogClosed() {
    // With two dialogs open, the first close goes from 2 to 1 and only refreshes the controls; the
    // second reaches 0 and gives the screen its input back. A surplus close leaves the count at 0.
    if (dialogsOpen_ > 0) --dialogsOpen_;
    applyInput();
    // The screen takes its own keys and shakes again once no dialog is left over it.
    if (dialogsOpen_ > 0 || leaving) return;
    if (GameApp* app = GameApp::sharedGameApp())
        if (app->config) app->config->setcurrentLayer(LAYER_PLAY);
    setAccelerometerByShake(true);
    resumeEventlistener();
}

// Acts only when the record has getIsShark set, the same condition init uses, so closing a dialog
// can't turn shaking on for other players.
void TVRPlayScene::setAccelerometerByShake(bool on) {
    TVRGameStates* r = record();
    if (r && r->getIsShark()) setAccelerometerEnabled(on);
}

void TVRPlayScene::pauseOwnListeners() {
    screens::pauseOwnInput(this);
}

void TVRPlayScene::resumeEventlistener() {
    screens::resumeOwnInputLater(this);
}

// Clears the dark phase as well, so nothing stays marked dark once the blink is over.
void TVRPlayScene::stopBlink() {
    blinking = false;
    blinkDark = false;
}

void TVRPlayScene::lightStopSpin() {
    // Stopped before the lamps are frozen, so no further chase step repaints them.
    unschedule("lightSpin");
    lights.lightStopSpin();
    // A frozen lamp ring also stops the lamps' win blink.
    shineTimer = -1;
}

// Ends the lamps' win blink with the same -1 as lightStopSpin, and the lamp sound that init
// started. Without a sound player only the sounds are skipped.
void TVRPlayScene::commonPress() {
    shineTimer = -1;
    if (TVRSound* s = TVRCues::player()) {
        s->playButtonClickSound();
        s->stopLight1Sound();
    }
}
