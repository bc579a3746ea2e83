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
#include "play/TVRMachineRecord.h"
#include "rules/BetRules.h"
#include "store/TVRGameStates.h"

namespace {
const char kTickKey[] = "tick";
}  // namespace

eng::Scene* TVRPlayScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRPlayScene* layer = eng::createNode<TVRPlayScene>()) scene->addChild(layer);
    return scene;
}

TVRPlayScene::TVRPlayScene() : look_(machineLook(LEVEL_CLASSIC)) {
    eng::Director::instance().purgeCachedData();
}

TVRPlayScene::~TVRPlayScene() {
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
    // Shared sheets and the background batch.
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("commonItem.plist", "commonItem.pvr.ccz");
    frames.addSpriteFramesWithFile("playBgItems.plist", "playBgItems.pvr.ccz");
    bgBatch = eng::SpriteBatchNode::create("playBgItems.pvr.ccz", 29);
    bgBatch->setName("bgBatch");
    addChild(bgBatch, 1);
    // The machine.
    if (known) setAwardIndexFromRecord();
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
    loadRestorePoint();
    updateLineSprite();
    if (play.freeSpinsLeft > 0) {
        play.inFreeSpins = true;
        putUpRestoredCounter();
    }
    updateButtonStates();
    updateLabelData();
    setKeyboardEnabled(true);
    if (app && app->config) app->config->setcurrentLayer(LAYER_PLAY);
    srand48(static_cast<long>(eng::Clock::nowSeconds()));
    return true;
}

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

TVRGameStates* TVRPlayScene::record() const {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->gameStates.get() : nullptr;
}

int64_t TVRPlayScene::now() const {
    return eng::Clock::nowSeconds();
}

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
    rules::RecordFigures f;
    TVRGameStates* r = record();
    if (!r) return f;
    f.coins = r->getCurrentCoinToday();
    f.exp = currentExp;
    f.level = r->getLevel();
    f.income = income();
    f.awardCount = (r->*machineRecord(machine).getAward)();
    f.playCountToday = r->getPlayCountToday();
    f.coinWinLoseToday = r->getCoinWinLoseToday();
    f.freeSpinToday = r->getFreeSpinToday();
    f.jackpotToday = r->getJackpotToday();
    f.playCountHistory = r->getPlayCountHistory();
    f.coinWinLoseHistory = r->getCoinWinLoseHistory();
    f.freeSpinHistory = r->getFreeSpinHistory();
    f.jackpotHistory = r->getJackpotHistory();
    f.heightScores = r->getHeightScores();
    f.dayStart = r->getcurPlayTime();
    return f;
}

void TVRPlayScene::writeFigures(const rules::RecordFigures& a, const rules::RecordFigures& b) {
    TVRGameStates* r = record();
    if (!r) return;
    // Only what changed is written.
    if (a.coinWinLoseToday != b.coinWinLoseToday) r->setCoinWinLoseToday(b.coinWinLoseToday);
    if (a.playCountToday != b.playCountToday) r->setPlayCountToday(b.playCountToday);
    if (a.freeSpinToday != b.freeSpinToday) r->setFreeSpinToday(b.freeSpinToday);
    if (a.jackpotToday != b.jackpotToday) r->setJackpotToday(b.jackpotToday);
    if (a.coinWinLoseHistory != b.coinWinLoseHistory) r->setCoinWinLoseHistory(b.coinWinLoseHistory);
    if (a.playCountHistory != b.playCountHistory) r->setPlayCountHistory(b.playCountHistory);
    if (a.freeSpinHistory != b.freeSpinHistory) r->setFreeSpinHistory(b.freeSpinHistory);
    if (a.jackpotHistory != b.jackpotHistory) r->setJackpotHistory(b.jackpotHistory);
    if (a.income != b.income) setIncome(b.income);
    if (a.awardCount != b.awardCount) (r->*machineRecord(machine).setAward)(b.awardCount);
    if (a.coins != b.coins) r->setCurrentCoinToday(b.coins);
    if (a.exp != b.exp) {
        r->setExp(b.exp);
        currentExp = r->getExp();
    }
    if (a.heightScores != b.heightScores) r->setHeightScores(b.heightScores);
}

void TVRPlayScene::setReelsTouch(bool on) {
    for (TVRPlayLayer* reel : {reel1, reel2, reel3})
        if (reel) reel->setTouchEnabled(on);
}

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

void TVRPlayScene::stopBlink() {
    blinking = false;
    blinkDark = false;
}

void TVRPlayScene::lightStopSpin() {
    unschedule("lightSpin");
    lights.lightStopSpin();
    // A frozen lamp ring also stops the lamps' win blink.
    shineTimer = -1;
}

void TVRPlayScene::commonPress() {
    shineTimer = -1;
    if (TVRSound* s = TVRCues::player()) {
        s->playButtonClickSound();
        s->stopLight1Sound();
    }
}
