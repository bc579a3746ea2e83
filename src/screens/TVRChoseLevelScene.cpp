/*
 * Builds the machine selection screen from a layout table and keeps it current from a tick sixty
 * times a second. The tick runs the exchange count-down, the bonus clock, the level check, waiting
 * congratulations and the coin label, in that order. Buttons and carousel callbacks open dialogs,
 * which are counted so that input returns when the last one closes. What may be pressed is derived
 * afresh from the screen's state in applyInput, so code that changes that state calls it
 * afterwards.
 */
#include "screens/TVRChoseLevelScene.h"

#include <string>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "engine/ActionInterval.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "rules/BonusClock.h"
#include "rules/LevelProgress.h"
#include "rules/MachineFacts.h"
#include "rules/OddRecordValues.h"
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
// Ten steps of 10 make up one coin, so each coin exchanged takes ten frames and 100 off the shown
// experience. The count tests for equality with kExchangeStepsPerCoin, so this must divide it
// evenly: with 30 the step would run 90, 120 and the coin would never be finished.
constexpr int kExchangeStepPerFrame = 10;
constexpr int kExchangeStepsPerCoin = 100;

using TVRLayout::item;
using TVRLayout::kCentre;
using TVRLayout::kRightEdge;
using TVRLayout::label;
using TVRLayout::menu;
using TVRLayout::sprite;

// The carousel comes first (z 0, built by its own class); the experience bar's
// image follows the level.
// clang-format off
const TVRLayout::Row kChoseLayout[] = {
    sprite("deskSprite", "chosepage_bg_desk_normal", kCentre).z_(2),
    label("coinLabel", "font_digit29", "0", kCoinColour, "choose_label_coin").placed(kRightEdge).z_(2)
        .fitting("choose_fit_coin"),
    label("levelLabel", "font_books14", "1", kLevelColour, "choose_label_level").scaled(0.9f).z_(2),
    sprite("expBarBackground", "chosepage_sliver_brown_normal", "choose_sprite_expbg"),
    sprite("expBar", "{e}", "choose_sprite_expbar").z_(1),
    label("expLabel", "font_books14", "0", kWhite, "choose_label_exp").z_(2),
    sprite("clockSprite", "chosepage_bg_clock_normal", "choose_sprite_clock").z_(4),
    label("timeLabel", "font_digit26", "60", kCoinColour, "choose_label_time").z_(4).in("clockSprite"),
    menu("choseMenu", 3),
    item("backItem", "chosepage_btn_back_normal", "chosepage_btn_back_selected", "choose_btn_back", "choseMenu"),
    item("exchangeItem", "chosepage_btn_exchange_normal", "chosepage_btn_exchange_selected", "choose_btn_exchg", "choseMenu"),
    item("clockItem", "chosepage_bg_clocktai_normal", "chosepage_bg_clocktai_normal", "choose_btn_clock", "choseMenu"),
    item("shoppingCarItem", "chosepage_btn_shopping_cart", "chosepage_btn_shopping_cart_on", "chosepage_shopping_car", "choseMenu"),
    sprite("goodsBadge", "chosepage_goods_num_bg", "chosepage_goods_number_bg").z_(4),
    label("goodsLabel", "font_books14", "1", kWhite, "chosepage_goods_number").z_(5).fitting("chosepage_fit_goods"),
};
// clang-format on

rules::LevelThresholds thresholds() {
    return rules::levelThresholdsOf(screens::settings());
}

int coins() {
    TVRGameStates* s = screens::states();
    return s ? s->getCurrentCoinToday() : 0;
}

}  // namespace

eng::Scene* TVRChoseLevelScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // When the layer cannot be made the caller still gets a scene, only an empty one.
    if (TVRChoseLevelScene* layer = eng::createNode<TVRChoseLevelScene>()) scene->addChild(layer);
    return scene;
}

TVRChoseLevelScene::~TVRChoseLevelScene() {
    // The carousel reference is dropped before the purge, so that it does not keep the carousel's
    // images in use while the caches are emptied.
    carousel.reset();
    eng::Director::instance().purgeCachedData();
}

bool TVRChoseLevelScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRChoseLevelScene");
    exchangePending = -1;
    exchangeStep = 0;
    clockReady = clockAnimating = false;
    // The frames must be in the cache before initViewWithImage, which creates its sprites by frame
    // name.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("choseItem.plist", "choseItem.pvr.ccz");
    if (TVRGameStates* s = screens::states()) {
        // Odd values in the record are reported to the log and left unchanged here.
        const std::string odd = rules::oddRecordValue(s->getLevel(), s->getExp(), coins(), thresholds());
        if (!odd.empty()) eng::log("SELECTION: the record holds %s; shown as it is", odd.c_str());
    }
    initViewWithImage();
    setKeyboardEnabled(true);
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    return true;
}

// The order matters: the layout gives the node pointers, the starting states use them, and
// applyInput comes last because it reads the bonus button's visibility, which the steps before it
// may change.
void TVRChoseLevelScene::initViewWithImage() {
    TVRGameStates* s = screens::states();

    // Held by a reference of its own besides the parent's, so the pointer stays valid until onExit
    // or the destructor lets it go.
    carousel = TVRChoseLevelScrollLayer::create();
    carousel->setName("carousel");
    carousel->setDelegate(this);
    addChild(carousel.get(), 0);

    const TVRLayout::Built b = TVRLayout::build(this, kChoseLayout, 0, {{'e', getCurExpbarName()}},
                                                {{"coinLabel", std::to_string(coins())},
                                                 {"levelLabel", std::to_string(s ? s->getLevel() : 1)},
                                                 {"expLabel", std::to_string(s ? s->getExp() : 0)}});
    coinLabel = b.label("coinLabel");
    levelLabel = b.label("levelLabel");
    expBar = b.sprite("expBar");
    expLabel = b.label("expLabel");
    clockSprite = b.sprite("clockSprite");
    timeLabel = b.label("timeLabel");
    backItem = b.item("backItem", [this](eng::MenuItem* i) { backPress(i); });
    exchangeItem = b.item("exchangeItem", [this](eng::MenuItem* i) { exchangePress(i); });
    clockItem = b.item("clockItem", [this](eng::MenuItem* i) { clockPress(i); });
    shoppingCarItem = b.item("shoppingCarItem", [this](eng::MenuItem* i) { shoppingCarPress(i); });
    goodsBadge = b.sprite("goodsBadge");
    goodsLabel = b.label("goodsLabel");

    // Starting states.
    GameApp* a = screens::app();
    if (a) a->getGoodsItemNumber();
    showGoods();
    // Hides the button when the balance fails the cap rule. adjustTimeLabel below may show it
    // again, but only if bonusButtonShown agrees for the same balance and cap.
    if (!rules::bonusWithinCap(coins(), screens::settings().getmaxRewardMoney()))
        clockItem->setVisible(false);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    adjustTimeLabel();
    updateExpLevel();
    applyInput();
}

void TVRChoseLevelScene::showGoods() {
    GameApp* a = screens::app();
    int goods = a ? a->GoodsItemNumber : 0;
    shoppingCarItem->setVisible(true);
    if (goods > 0) {
        std::string text = std::to_string(goods);
        // This runs on every tick, so the text is set only when the number has changed.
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
    if (dialogsOpen_ > 0) screens::pauseOwnInput(this);
}

void TVRChoseLevelScene::onExit() {
    unschedule(kTickKey);
    carousel.reset();
    eng::purgeUnusedResources();
}

rules::ScreenInputState TVRChoseLevelScene::inputState() const {
    rules::ScreenInputState s;
    s.screen = rules::InputScreen::Selection;
    s.dialogsOpen = dialogsOpen_;
    s.leaving = leaving_;
    // Both -1 (no exchange running) and 0 (count just finished) mean that nothing is being
    // counted.
    s.countingUp = exchangePending > 0;
    s.balance = coins();
    // The button pointer is tested because the state can be asked for before the view is built.
    s.bonusShown = clockItem && clockItem->isVisible();
    return s;
}

// Everything is worked out from the whole state rather than switched on and off by event, so
// overlapping reasons do not undo one another. A dialog that closes while an exchange is still
// counting, for instance, does not by itself turn the menu on.
void TVRChoseLevelScene::applyInput() {
    const rules::LiveInput in = rules::liveInput(inputState());
    for (eng::MenuItemImage* item : {backItem, exchangeItem, shoppingCarItem})
        if (item) item->setEnabled(in.menu);
    if (clockItem) clockItem->setEnabled(in.bonus);
    // The carousel's touch (nothing once the screen has left the stage).
    if (carousel) carousel->setMenuIsEnable(in.carousel);
}

void TVRChoseLevelScene::dialogOpened() {
    // A count rather than a flag, since a congratulation can come up over another dialog. Each
    // call needs one matching dialogClosed, or the screen's input stays paused.
    ++dialogsOpen_;
    applyInput();
    // The dialog's back key must not reach this screen too.
    screens::pauseOwnInput(this);
}

void TVRChoseLevelScene::dialogClosed() {
    if (dialogsOpen_ > 0) --dialogsOpen_;
    applyInput();
    // With two dialogs open the first to close brings the count from 2 to 1 and stops here; the
    // second brings it to 0 and hands the screen its input back.
    if (dialogsOpen_ > 0) return;
    // onKeyReleased acts only while this value is LAYER_CHOOSE, so it is restored along with the
    // listeners, which follow after a short delay.
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_CHOOSE);
    resumeEventlistener();
}

int TVRChoseLevelScene::getCurLevelExpValue() {
    TVRGameStates* s = screens::states();
    // Without a record the screen counts as level 1, as it does for the level label.
    return rules::levelThreshold(s ? s->getLevel() : 1, thresholds());
}

const char* TVRChoseLevelScene::getCurExpbarName() {
    TVRGameStates* s = screens::states();
    // A level that opens a machine shows its colour; the levels between white,
    // and those past the last machine the first machine's colour.
    const int level = s ? s->getLevel() : 1;
    switch (rules::machineOpenedAt(level)) {
        case LEVEL_FRUIT:
            return "chosepage_sliver_fruit_normal";
        case LEVEL_ANIMAL:
            return "chosepage_sliver_animal_normal";
        case LEVEL_PIRATES:
            return "chosepage_sliver_pirates_normal";
        default:
            // White needs a level from 1 up to just below the pirates machine's unlock level; a
            // level under 1 therefore takes the fruit colour as well.
            return level >= 1 && level < rules::factsOf(LEVEL_PIRATES).unlockLevel
                       ? "chosepage_sliver_white_normal"
                       : "chosepage_sliver_fruit_normal";
    }
}

// Three cases. While the hour runs, the button is hidden and the minutes left are shown. When the
// bonus is due and the button rule agrees, the button appears over "00". When it is due but the
// rule refuses, the text is "00" and the button stays as it was.
void TVRChoseLevelScene::adjustTimeLabel() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    const int64_t now = s->bonusClockNow();
    const int64_t stored = s->getLastBonusTime();
    const int64_t last = rules::mendLastBonusTime(stored, now);
    // Written back only when mending changed it, since this runs on every tick.
    if (last != stored) s->setLastBonusTime(last);
    std::string text;
    if (!rules::bonusOffered(last, now)) {
        if (clockItem->isVisible()) {
            clockItem->setVisible(false);
            // The input rule takes the button's visibility into account, so a change of visibility
            // has to be followed by applyInput.
            applyInput();
        }
        text = rules::bonusMinutesText(rules::bonusMinutesLeft(last, now));
    } else {
        if (rules::bonusButtonShown(last, now, coins(), screens::settings().getmaxRewardMoney())) {
            // Asks updateDataShow to start the bobbing. Once that has set clockAnimating this
            // stays false, so the animation is not started again on each tick until clockPress
            // clears both flags.
            clockReady = !clockAnimating;
            if (!clockItem->isVisible()) {
                clockItem->setVisible(true);
                applyInput();
            }
        }
        text = "00";
    }
    if (timeLabel->getString() != text) timeLabel->setString(text);
}

// Pays the bonus and resets the clock. The sender is not used, because updateDataShow also calls
// this with null to pay without a press.
void TVRChoseLevelScene::clockPress(eng::MenuItem*) {
    TVRGameStates* s = screens::states();
    eng::Vec2 home = TVRNodes::position("choose_sprite_clock");
    // The shake is made of relative moves, so a second press halfway through would leave the clock
    // off its place unless the old action is stopped and the position restored first.
    clockSprite->stopAllActions();
    clockSprite->setPosition(home);
    // Up and back down again: the clock ends where it started.
    clockSprite->runAction(eng::Sequence::create({
        eng::MoveBy::create(kClockShakeSeconds, eng::Vec2(0, kClockShake)),
        eng::MoveBy::create(kClockShakeSeconds, eng::Vec2(0, -kClockShake)),
    }));
    clockItem->setVisible(false);
    applyInput();
    // The bobbing may stop at any point of its path, so the button is put back at its own position
    // further down.
    clockItem->stopAllActions();
    timeLabel->setString("60");
    clockReady = clockAnimating = false;
    clockItem->setPosition(TVRNodes::position("choose_btn_clock"));
    if (s) {
        const rules::BonusPayment paid = rules::payBonus(
            s->getCurrentCoinToday(), screens::settings().getrewardPerHour(), s->bonusClockNow());
        // The payment gives a new clock start and a new balance, and both belong in the record:
        // crediting the coins without moving the clock would leave the bonus on offer.
        s->setLastBonusTime(paid.lastBonusTime);
        s->setCurrentCoinToday(paid.coins);
    }
}

void TVRChoseLevelScene::updateDataShow() {
    // exchangePending is -1 when idle, above 0 while coins are left to count, and 0 when done. Two
    // coins from a shown 500 give 400 after ten ticks and 300 after twenty; that same tick sets -1
    // and turns the buttons on again.
    if (exchangePending != -1) {
        if (exchangePending > 0) {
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
            // Reached as well when an exchange gained 0 coins: the next tick then ends it without
            // touching the label.
            exchangePending = -1;
            applyInput();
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
        // Cleared before paying, so one request gives one payment.
        a->setisBrokeAutoAddCoin(false);
        // clockPress does not ask whether the bonus is due, so this pays at once, whatever the
        // clock shows.
        clockPress(nullptr);
    }
    TVRGameStates* s = screens::states();
    if (s) s->setHeightScores(coins());  // kept only when higher
}

// Raises the level when the experience suffices, then sets the bar's image and position. It runs
// on each tick, so experience gained anywhere is picked up without a call from its source.
void TVRChoseLevelScene::updateExpLevel() {
    TVRGameStates* s = screens::states();
    if (!s) return;
    rules::LevelState before{s->getLevel(), s->getExp()};
    rules::LevelState after = rules::checkLevelUp(before, thresholds());
    if (after.level != before.level) {
        // Bought before the level that opens it: the congratulation says so.
        const int opened = rules::machineOpenedAt(after.level);
        // Asked before setLevel, so that the answer cannot already reflect the new level.
        const bool alreadyOpen = opened != 0 && s->isLevelUnlock(opened);
        s->setLevel(after.level);
        s->setExp(after.exp);
        // Shown at once: the congratulation names the new level.
        levelLabel->setString(std::to_string(after.level));
        // During an exchange the label belongs to the count-down in updateDataShow, and writing
        // the record's value here would make it jump.
        if (exchangePending == -1) expLabel->setString(std::to_string(after.exp));
        congratulate(after.level, alreadyOpen);
    }
    eng::SpriteFrame* frame =
        eng::SpriteFrameCache::instance().findSpriteFrame(TVRNodes::imageName(getCurExpbarName()));
    // Without the frame the bar keeps its present image and position.
    if (!frame) return;
    if (!expBar->isFrameDisplayed(frame)) expBar->setSpriteFrame(frame);
    eng::Vec2 p = TVRNodes::position("choose_exp_precent");
    const float w = expBar->getContentSize().width;
    const int threshold = getCurLevelExpValue();
    // A threshold of 0 counts as an empty bar and avoids dividing by zero.
    const float fraction =
        threshold > 0 ? static_cast<float>(s->getExp()) / static_cast<float>(threshold) : 0;
    // The bar slides instead of being scaled: at fraction 1 it stands at p.x, at 0 a full width to
    // the left. With p.x 300, a width of 200 and a quarter of the threshold reached, x is 300 -
    // 200 + 50 = 150.
    expBar->setPosition(eng::Vec2(p.x - w + w * fraction, p.y));
}

void TVRChoseLevelScene::tick(float) {
    updateDataShow();
    updateExpLevel();
    showQueuedCongratulation();
    showGoods();
    // Read after the steps above, so a bonus paid in this tick shows at once.
    std::string text = std::to_string(coins());
    if (coinLabel->getString() != text) coinLabel->setString(text);
    // Repeated on each tick because the label's width changes with its digits.
    TVRNodes::placeRightEdge(coinLabel, TVRNodes::position("choose_label_coin"));
}

// ---- buttons and dialogs ----

void TVRChoseLevelScene::backPress(eng::MenuItem* sender) {
    if (leaving_) return;
    if (sender) TVRCues::click();  // the back key comes without one, and without the click
    // Set before the scene is replaced: a second press returns at the top, and
    // showQueuedCongratulation opens nothing more.
    leaving_ = true;
    applyInput();
    eng::Director::instance().replaceScene(TVRMainScene::scene());
}

void TVRChoseLevelScene::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode != eng::kKeyBack) return;
    TVRConfig* c = screens::config();
    // Two conditions must hold: no dialog has claimed the current layer, and the input rule allows
    // the back key. Without a configuration the key does nothing.
    if (c && c->getcurrentLayer() == LAYER_CHOOSE && rules::liveInput(inputState()).backKey)
        backPress(nullptr);
}

void TVRChoseLevelScene::exchangePress(eng::MenuItem*) {
    TVRCues::click();
    TVRExchangeLayer* exchange = TVRExchangeLayer::create();
    if (!exchange) return;
    exchange->setDelegate(this);
    addChild(exchange, 5);
    // Paused only once the dialog exists, because the matching resume is in
    // TVRExchangeLayerDidDissmiss; pausing without a dialog would leave nothing to undo it.
    eng::Director::instance().pause();
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_EXCHANGE);
    dialogOpened();
}

void TVRChoseLevelScene::shoppingCarPress(eng::MenuItem*) {
    TVRCues::click();
    if (GameApp* a = screens::app()) a->startCoinCar();
}

bool TVRChoseLevelScene::TVRExchangeLayerDidDissmiss(TVRExchangeLayer*) {
    // The director runs again before dialogClosed starts its timed wait.
    eng::Director::instance().resume();
    dialogClosed();
    return true;
}

// Credits the coins at once and starts the count-down, which affects only the experience label.
// The count begins at the experience the record holds at this moment.
void TVRChoseLevelScene::TVRExchangeLayerExchangeSucess(bool success, int gained) {
    if (!success) return;
    TVRGameStates* s = screens::states();
    exchangePending = gained;
    exchangeStep = 0;
    shownExp = s ? s->getExp() : 0;
    if (s) s->setCurrentCoinToday(s->getCurrentCoinToday() + gained);
    // exchangePending is now above 0 for a real gain, so the input rule sees the count until
    // updateDataShow ends it.
    applyInput();
}

// The carousel turns its own touch off before calling this. With machine 0, or when the dialog
// cannot be made, applyInput is what turns it on again; returning without it would leave the
// carousel dead.
void TVRChoseLevelScene::TVRChoseLevelScrollDisableMenu(bool, Level_Index machine) {
    if (machine == 0) {
        applyInput();
        return;
    }
    TVRChoseLevelUnlockLayer* unlock = TVRChoseLevelUnlockLayer::create(machine);
    if (!unlock) {
        applyInput();
        return;
    }
    unlock->setDelegate(this);
    addChild(unlock, 8);
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_UNLOCK);
    dialogOpened();
}

bool TVRChoseLevelScene::TVRChoseLevelUnlockDidDissmiss(bool) {
    GameApp* a = screens::app();
    // Picks up the music the carousel paused when the locked machine was tapped.
    if (a && TVRCues::soundOn()) a->playBackgroundSound();
    dialogClosed();
    return true;
}

void TVRChoseLevelScene::congratulate(int level, bool alreadyOpen) {
    for (const rules::MachineFacts& m : rules::kMachines)
        if (m.unlockLevel == level) removeLockImage(m.machine);
    // A level that opens no machine ends here, with nothing to announce.
    if (rules::machineOpenedAt(level) == 0) return;
    congratulations_.add(level, alreadyOpen);
    showQueuedCongratulation();
}

void TVRChoseLevelScene::showQueuedCongratulation() {
    // A congratulation that finds another one up stays in the queue, and tick tries again until
    // its turn comes.
    if (congratulationUp_ || congratulations_.empty() || leaving_) return;
    const int level = congratulations_.takeNext();
    // lastWasOpen belongs to the entry just taken, so it has to be asked after takeNext and before
    // another take.
    TVRCongrateLayer* dialog = TVRCongrateLayer::create(level, congratulations_.lastWasOpen());
    if (!dialog) return;
    dialog->setDelegate(this);
    addChild(dialog, 5);
    congratulationUp_ = true;
    // What counts here is that it differs from LAYER_CHOOSE, which keeps this screen from acting
    // on the back key until dialogClosed.
    if (TVRConfig* c = screens::config()) c->setcurrentLayer(LAYER_HOME_SETTINGS);
    dialogOpened();
}

bool TVRChoseLevelScene::TVRCongrateLayerDidDissmiss(TVRCongrateLayer*) {
    // The next waiting congratulation is not opened here but by a later tick.
    congratulationUp_ = false;
    dialogClosed();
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
