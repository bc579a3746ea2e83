#include "screens/TVRChoseLevelScene.h"

#include <string>

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "rules/BonusClock.h"
#include "rules/LevelProgress.h"
#include "rules/MachineFacts.h"
#include "screens/ScreenKit.h"
#include "screens/TVRMainScene.h"
#include "store/TVRGameStates.h"

namespace {

const char kTickKey[] = "tick";
const eng::Color3B kCoinColour(255, 204, 0);
const eng::Color3B kLevelColour(180, 12, 31);
const eng::Color3B kWhite(255, 255, 255);
constexpr int kClockBobTimes = 100;
constexpr float kClockShake = 10;
constexpr float kClockShakeSeconds = 0.1f;
constexpr int kExchangeStepPerFrame = 10;
constexpr int kExchangeStepsPerCoin = 100;
constexpr int kFallbackRewardPerHour = 200;
constexpr int kFallbackMaxRewardMoney = 3000;

rules::LevelThresholds thresholds() {
    rules::LevelThresholds t;
    if (TVRConfig* c = screens::config()) {
        t.second = c->getsecondLevel();
        t.third = c->getthirdLevel();
        t.fourth = c->getfourthLevel();
        t.five = c->getfiveLevel();
        t.six = c->getsixLevel();
    }
    return t;
}

int coins() {
    TVRGameStates* s = screens::states();
    return s ? s->getCurrentCoinToday() : 0;
}

int maxRewardMoney() {
    TVRConfig* c = screens::config();
    return c ? c->getmaxRewardMoney() : kFallbackMaxRewardMoney;
}

}  // namespace

eng::Scene* TVRChoseLevelScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRChoseLevelScene* layer = eng::createNode<TVRChoseLevelScene>()) scene->addChild(layer);
    return scene;
}

TVRChoseLevelScene::~TVRChoseLevelScene() {
    carousel.reset();
    eng::Director::instance().purgeCachedData();
}

bool TVRChoseLevelScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRChoseLevelScene");
    exchangePending = -1;
    exchangeStep = 0;
    clockReady = clockAnimating = false;
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("choseItem.plist", "choseItem.pvr.ccz");
    initViewWithImage();
    setKeyboardEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    return true;
}

void TVRChoseLevelScene::initViewWithImage() {
    eng::Size win = eng::Director::instance().getWinSize();
    TVRGameStates* s = screens::states();

    carousel = TVRChoseLevelScrollLayer::create();
    carousel->setName("carousel");
    carousel->setDelegate(this);
    addChild(carousel.get(), 0);

    eng::Sprite* desk = screens::frameSprite("chosepage_bg_desk_normal", "deskSprite");
    desk->setPosition(eng::Vec2(win.width / 2, win.height / 2));
    addChild(desk, 2);

    coinLabel = screens::fontLabel(std::to_string(coins()), "font_digit29", "coinLabel");
    coinLabel->setColor(kCoinColour);
    TVRNodes::placeRightEdge(coinLabel, TVRNodes::position("choose_label_coin"));
    addChild(coinLabel, 2);
    levelLabel = screens::fontLabel(std::to_string(s ? s->getLevel() : 1), "font_books14", "levelLabel");
    levelLabel->setScale(0.9f);
    levelLabel->setColor(kLevelColour);
    levelLabel->setPosition(TVRNodes::position("choose_label_level"));
    addChild(levelLabel, 2);

    eng::Sprite* expBg = screens::frameSprite("chosepage_sliver_brown_normal", "expBarBackground");
    expBg->setPosition(TVRNodes::position("choose_sprite_expbg"));
    addChild(expBg, 0);
    expBar = screens::frameSprite(getCurExpbarName(), "expBar");
    expBar->setPosition(TVRNodes::position("choose_sprite_expbar"));
    addChild(expBar, 1);
    expLabel = screens::fontLabel(std::to_string(s ? s->getExp() : 0), "font_books14", "expLabel");
    expLabel->setColor(kWhite);
    expLabel->setPosition(TVRNodes::position("choose_label_exp"));
    addChild(expLabel, 2);

    clockSprite = screens::frameSprite("chosepage_bg_clock_normal", "clockSprite");
    clockSprite->setPosition(TVRNodes::position("choose_sprite_clock"));
    addChild(clockSprite, 4);
    timeLabel = screens::fontLabel("60", "font_digit26", "timeLabel");
    timeLabel->setColor(kCoinColour);
    timeLabel->setPosition(TVRNodes::position("choose_label_time"));
    clockSprite->addChild(timeLabel, 4);

    backItem = screens::frameItem("chosepage_btn_back_normal", "chosepage_btn_back_selected",
                                  "choose_btn_back", "backItem", [this](eng::MenuItem* i) { backPress(i); });
    exchangeItem = screens::frameItem("chosepage_btn_exchange_normal", "chosepage_btn_exchange_selected",
                                      "choose_btn_exchg", "exchangeItem",
                                      [this](eng::MenuItem* i) { exchangePress(i); });
    clockItem =
        screens::frameItem("chosepage_bg_clocktai_normal", "chosepage_bg_clocktai_normal", "choose_btn_clock",
                           "clockItem", [this](eng::MenuItem* i) { clockPress(i); });
    shoppingCarItem = screens::frameItem("chosepage_btn_shopping_cart", "chosepage_btn_shopping_cart_on",
                                         "chosepage_shopping_car", "shoppingCarItem",
                                         [this](eng::MenuItem* i) { shoppingCarPress(i); });
    eng::Menu* menu = eng::Menu::create({backItem, exchangeItem, clockItem, shoppingCarItem});
    menu->setName("choseMenu");
    menu->setPosition(eng::Vec2(0, 0));
    addChild(menu, 3);

    goodsBadge = screens::frameSprite("chosepage_goods_num_bg", "goodsBadge");
    goodsBadge->setPosition(TVRNodes::position("chosepage_goods_number_bg"));
    addChild(goodsBadge, 4);
    goodsLabel = screens::fontLabel("1", "font_books14", "goodsLabel");
    goodsLabel->setColor(kWhite);
    goodsLabel->setPosition(TVRNodes::position("chosepage_goods_number"));
    addChild(goodsLabel, 5);

    // Starting states.
    GameApp* a = screens::app();
    if (a) a->getGoodsItemNumber();
    showGoods();
    if (maxRewardMoney() < coins()) {
        clockItem->setEnabled(false);
        clockItem->setVisible(false);
    }
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    adjustTimeLabel();
    updateExpLevel();
}

void TVRChoseLevelScene::showGoods() {
    GameApp* a = screens::app();
    int goods = a ? a->GoodsItemNumber : 0;
    shoppingCarItem->setVisible(true);
    if (goods > 0) {
        std::string text = std::to_string(goods);
        if (goodsLabel->getString() != text) goodsLabel->setString(text);
        goodsBadge->setVisible(true);
        goodsLabel->setVisible(true);
    } else {
        if (a) a->checkSupportIAB();
        goodsBadge->setVisible(false);
        goodsLabel->setVisible(false);
    }
}

void TVRChoseLevelScene::onEnter() {
    schedule([this](float dt) { tick(dt); }, 1.0f / 60, kTickKey);
    // A congratulation opened while the screen was built: its listeners exist only now.
    if (getChildByName("TVRCongrateLayer")) screens::pauseOwnInput(this);
}

void TVRChoseLevelScene::onExit() {
    unschedule(kTickKey);
    carousel.reset();
    eng::purgeUnusedResources();
}

void TVRChoseLevelScene::setCarouselTouch(bool enable) {
    if (carousel) carousel->setMenuIsEnable(enable);
}

void TVRChoseLevelScene::setMenuIsEnable(bool enable) {
    backItem->setEnabled(enable);
    exchangeItem->setEnabled(enable);
    clockItem->setEnabled(enable && clockItem->isVisible());
    shoppingCarItem->setEnabled(enable);
}

int TVRChoseLevelScene::getCurLevelExpValue() {
    TVRGameStates* s = screens::states();
    return rules::levelThreshold(s ? s->getLevel() : 1, thresholds());
}

const char* TVRChoseLevelScene::getCurExpbarName() {
    TVRGameStates* s = screens::states();
    switch (s ? s->getLevel() : 1) {
        case 1:
        case 3:
        case 5:
            return "chosepage_sliver_white_normal";
        case 2:
            return "chosepage_sliver_fruit_normal";
        case 4:
            return "chosepage_sliver_animal_normal";
        case 6:
            return "chosepage_sliver_pirates_normal";
        default:
            return "chosepage_sliver_fruit_normal";
    }
}

void TVRChoseLevelScene::adjustTimeLabel() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    const int64_t now = s->bonusClockNow();
    const int64_t stored = s->getLastBonusTime();
    const int64_t last = rules::mendLastBonusTime(stored, now);
    if (last != stored) s->setLastBonusTime(last);
    std::string text;
    if (!rules::bonusOffered(last, now)) {
        clockItem->setVisible(false);
        clockItem->setEnabled(false);
        text = rules::bonusMinutesText(rules::bonusMinutesLeft(last, now));
    } else {
        if (coins() < maxRewardMoney()) {
            clockReady = !clockAnimating;
            clockItem->setVisible(true);
            clockItem->setEnabled(backItem->isEnabled());
        }
        text = "00";
    }
    if (timeLabel->getString() != text) timeLabel->setString(text);
}

void TVRChoseLevelScene::clockPress(eng::MenuItem*) {
    TVRGameStates* s = screens::states();
    eng::Vec2 home = TVRNodes::position("choose_sprite_clock");
    clockSprite->stopAllActions();
    clockSprite->setPosition(home);
    // Up and back down again: the clock ends where it started.
    clockSprite->runAction(eng::Sequence::create({
        eng::MoveBy::create(kClockShakeSeconds, eng::Vec2(0, kClockShake)),
        eng::MoveBy::create(kClockShakeSeconds, eng::Vec2(0, -kClockShake)),
    }));
    clockItem->setVisible(false);
    clockItem->setEnabled(false);
    clockItem->stopAllActions();
    if (s) s->setLastBonusTime(s->bonusClockNow());
    timeLabel->setString("60");
    clockReady = clockAnimating = false;
    clockItem->setPosition(TVRNodes::position("choose_btn_clock"));
    TVRConfig* c = screens::config();
    if (s)
        s->setCurrentCoinToday(s->getCurrentCoinToday() +
                               (c ? c->getrewardPerHour() : kFallbackRewardPerHour));
}

void TVRChoseLevelScene::updateDataShow() {
    if (exchangePending != -1) {
        if (exchangePending > 0) {
            setMenuIsEnable(false);
            setCarouselTouch(false);
            if (exchangeStep <= kExchangeStepsPerCoin) {
                shownExp -= kExchangeStepPerFrame;
                expLabel->setString(std::to_string(shownExp));
                exchangeStep += kExchangeStepPerFrame;
            }
            if (exchangeStep == kExchangeStepsPerCoin) {
                exchangePending -= 1;
                exchangeStep = 0;
            }
        }
        if (exchangePending == 0) {
            exchangePending = -1;
            setMenuIsEnable(true);
            setCarouselTouch(true);
        }
    }
    adjustTimeLabel();
    if (clockReady && !clockAnimating) {
        eng::Vec2 from = TVRNodes::position("choose_btn_clock_move_from"),
                  to = TVRNodes::position("choose_btn_clock_move_to");
        clockItem->setPosition(TVRNodes::position("choose_btn_clock"));
        clockItem->runAction(eng::Repeat::create(
            eng::Sequence::create({eng::MoveTo::create(1, from), eng::MoveTo::create(1, to)}),
            kClockBobTimes));
        clockReady = false;
        clockAnimating = true;
    }
    GameApp* a = screens::app();
    if (a && a->getisBrokeAutoAddCoin()) {
        a->setisBrokeAutoAddCoin(false);
        clockPress(nullptr);
    }
    TVRGameStates* s = screens::states();
    if (s && s->getHeightScores() < coins()) s->setHeightScores(coins());
}

void TVRChoseLevelScene::updateExpLevel() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    rules::LevelState before{s->getLevel(), s->getExp()};
    rules::LevelState after = rules::checkLevelUp(before, thresholds());
    if (after.level != before.level) {
        s->setLevel(after.level);
        s->setExp(after.exp);
        // Shown at once: the congratulation names the new level.
        levelLabel->setString(std::to_string(after.level));
        if (exchangePending == -1) expLabel->setString(std::to_string(after.exp));
        congratulate(after.level);
    }
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::instance().findSpriteFrame(TVRNodes::imageName(getCurExpbarName()));
    if (!frame) return;
    if (!expBar->isFrameDisplayed(frame)) expBar->setSpriteFrame(frame);
    eng::Vec2 p = TVRNodes::position("choose_exp_precent");
    const float w = expBar->getContentSize().width;
    const int threshold = getCurLevelExpValue();
    const float fraction =
        threshold > 0 ? static_cast<float>(s->getExp()) / static_cast<float>(threshold) : 0;
    expBar->setPosition(eng::Vec2(p.x - w + w * fraction, p.y));
}

void TVRChoseLevelScene::tick(float) {
    updateDataShow();
    updateExpLevel();
    showGoods();
    std::string text = std::to_string(coins());
    if (coinLabel->getString() != text) coinLabel->setString(text);
    TVRNodes::placeRightEdge(coinLabel, TVRNodes::position("choose_label_coin"));
}

// ---- buttons and dialogs ----

void TVRChoseLevelScene::backPress(eng::MenuItem*) {
    eng::Director::instance().replaceScene(TVRMainScene::scene());
}

void TVRChoseLevelScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::kKeyBack) return;
    TVRConfig* c = screens::config();
    if (c && c->getcurrentLayer() == LAYER_CHOOSE && backItem->isEnabled()) backPress(nullptr);
}

void TVRChoseLevelScene::exchangePress(eng::MenuItem*) {
    TVRExchangeLayer* exchange = TVRExchangeLayer::create();
    if (!exchange) return;
    exchange->setDelegate(this);
    addChild(exchange, 5);
    setMenuIsEnable(false);
    setCarouselTouch(false);
    eng::Director::instance().pause();
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_EXCHANGE);
    screens::pauseOwnInput(this);
}

void TVRChoseLevelScene::shoppingCarPress(eng::MenuItem*) {
    if (GameApp* a = screens::app()) a->startCoinCar();
}

bool TVRChoseLevelScene::TVRExchangeLayerDidDissmiss(TVRExchangeLayer*) {
    setMenuIsEnable(true);
    eng::Director::instance().resume();
    setCarouselTouch(true);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    resumeEventlistener();
    return true;
}

void TVRChoseLevelScene::TVRExchangeLayerExchangeSucess(bool success, int gained) {
    if (!success) return;
    TVRGameStates* s = screens::states();
    exchangePending = gained;
    exchangeStep = 0;
    shownExp = s ? s->getExp() : 0;
    if (s) s->setCurrentCoinToday(s->getCurrentCoinToday() + gained);
}

void TVRChoseLevelScene::TVRChoseLevelScrollDisableMenu(bool enable, Level_Index machine) {
    setMenuIsEnable(enable);
    if (machine == 0) return;
    TVRChoseLevelUnlockLayer* unlock = TVRChoseLevelUnlockLayer::create(machine);
    if (!unlock) return;
    unlock->setDelegate(this);
    addChild(unlock, 8);
    setCarouselTouch(enable);
    setMenuIsEnable(enable);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_UNLOCK);
    screens::pauseOwnInput(this);
}

bool TVRChoseLevelScene::TVRChoseLevelUnlockDidDissmiss(bool enable) {
    setMenuIsEnable(enable);
    setCarouselTouch(enable);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    GameApp* a = screens::app();
    if (a && TVRCues::soundOn()) a->playBackgroundSound();
    resumeEventlistener();
    return true;
}

void TVRChoseLevelScene::congratulate(int level) {
    for (const rules::MachineFacts& m : rules::kMachines)
        if (m.unlockLevel == level) removeLockImage(m.machine);
    if (level != 2 && level != 4 && level != 6) return;
    TVRCongrateLayer* dialog = TVRCongrateLayer::create(level);
    if (!dialog) return;
    dialog->setDelegate(this);
    addChild(dialog, 5);
    setMenuIsEnable(false);
    setCarouselTouch(false);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME_SETTINGS);
    screens::pauseOwnInput(this);
}

bool TVRChoseLevelScene::TVRCongrateLayerDidDissmiss(TVRCongrateLayer*) {
    setMenuIsEnable(true);
    setCarouselTouch(true);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    resumeEventlistener();
    return true;
}

void TVRChoseLevelScene::removeLockImage(int machine) {
    if (carousel) carousel->removeLockImage(machine);
}

void TVRChoseLevelScene::resumeEventlistener() {
    screens::resumeOwnInputLater(this);
}

void TVRChoseLevelScene::scheduleTick(float) {
    screens::resumeOwnInput(this);
}

// The screen's own touch listener only follows touches; the carousel does the dragging.
void TVRChoseLevelScene::onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {}
void TVRChoseLevelScene::onTouchesMoved(const std::vector<eng::Touch*>&, eng::Event*) {}
void TVRChoseLevelScene::onTouchesEnded(const std::vector<eng::Touch*>&, eng::Event*) {}
