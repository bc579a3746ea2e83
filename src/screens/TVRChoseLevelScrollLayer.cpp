/*
 * Shows the four machines as pictures on a tall strip that is dragged up and down behind a window,
 * and turns a tap on a picture into opening that machine or asking the delegate to offer its
 * unlock. A touch is either a drag or a tap: onTouchMoved marks the drag, and onTouchEnded looks
 * for a picture only without that mark. A press that goes through switches the carousel's touch
 * off, and the delegate or a new scene takes over from there.
 */
#include "screens/TVRChoseLevelScrollLayer.h"

#include <cmath>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRNodes.h"
#include "app/TVRScenes.h"
#include "app/TVRSound.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "rules/TVRConfig.h"
#include "store/TVRGameStates.h"

TVRChoseLevelScrollLayer* TVRChoseLevelScrollLayer::create() {
    return eng::createNode<TVRChoseLevelScrollLayer>();
}

TVRChoseLevelScrollLayer::~TVRChoseLevelScrollLayer() {
    eng::Director::instance().purgeCachedData();
}

bool TVRChoseLevelScrollLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRChoseLevelScrollLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("choseScroll.plist", "choseScroll.pvr.ccz");
    setTouchMode(TouchMode::OneByOne);
    // Touches are passed on, so listeners behind the carousel receive them too.
    setSwallowsTouches(false);
    setTouchEnabled(true);

    selectWindow = screens::frameSprite("chosepage_bg_down_normal", "selectWindow");
    selectWindow->setPosition(TVRNodes::position("choose_level_selectbg"));
    addChild(selectWindow);
    machineStrip = screens::frameSprite("chosepage_bg_down1_normal", "machineStrip");
    selectWindow->addChild(machineStrip);
    const eng::Size strip = machineStrip->getContentSize();
    // Aligns the strip's top with the window's top. With a window 400 high and a strip of 1000, y
    // is 400 - 500 = -100. The lower limit in onTouchMoved is this same position.
    machineStrip->setPosition(
        eng::Vec2(strip.width / 2, selectWindow->getContentSize().height - strip.height / 2));

    const TVRConfig& c = screens::settings();
    const float i = static_cast<float>(c.getinitPosYOffset());
    const float p = static_cast<float>(c.getposYOffset());
    const char* images[4] = {"chosepage_btn_classic_normal", "chosepage_btn_fruit_normal",
                             "chosepage_btn_animal_normal", "chosepage_btn_pirates_normal"};
    const char* names[4] = {"classicSprite", "fruitSprite", "animalSprite", "piratesSprite"};
    for (size_t k = 0; k < 4; ++k) pictures[k] = screens::frameSprite(images[k], names[k]);
    const float S = strip.height;
    const float ch = pictures[0]->getContentSize().height, fh = pictures[1]->getContentSize().height,
                ah = pictures[2]->getContentSize().height, rh = pictures[3]->getContentSize().height;
    // Stacks the pictures from the top down, each centre lying below the heights and gaps before
    // it. With S 1000, i 10, p 20 and pictures 200 high the centres are 890, 680, 460 and 240. The
    // initial offset i moves only the first picture.
    const float ys[4] = {S - i - ch / 2, S - (ch + p + fh / 2), S - (ch + fh + 2 * p + ah / 2),
                         S - (ch + fh + ah + 3 * p + rh / 2)};
    for (size_t k = 0; k < 4; ++k) {
        pictures[k]->setPosition(eng::Vec2(strip.width / 2, ys[k]));
        machineStrip->addChild(pictures[k]);
    }
    const char* lockNames[3] = {"fruitLock", "animalLock", "piratesLock"};
    for (size_t k = 0; k < 3; ++k)
        locks[k] = screens::frameSprite("chosepage_icon_lock_normal", lockNames[k]);
    adjustLevelLickStates();
    // A machine that cannot be played (its list, logged at load) shows greyed.
    if (TVRConfig* c = screens::config()) {
        for (int m = LEVEL_CLASSIC; m <= LEVEL_PIRATES; ++m) {
            if (c->unplayableReason(m).empty()) continue;
            getPicture(m)->setColor(kUnavailableTint);
        }
    }

    GameApp* a = screens::app();
    // Music that is already playing is left alone, so it does not start over on entering this
    // screen.
    if (a && a->sound && TVRCues::soundOn() && !a->sound->isPlaySound()) a->playBackgroundSound();
    return true;
}

eng::Sprite* TVRChoseLevelScrollLayer::getPicture(int machine) const {
    // The array starts at the classic machine, hence the subtraction; a number outside the range
    // gives null.
    return machine >= LEVEL_CLASSIC && machine <= LEVEL_PIRATES ? pictures[static_cast<size_t>(machine - 2)]
                                                                : nullptr;
}

eng::Sprite* TVRChoseLevelScrollLayer::getLock(int machine) const {
    return machine >= LEVEL_FRUIT && machine <= LEVEL_PIRATES ? locks[static_cast<size_t>(machine - 3)].get()
                                                              : nullptr;
}

void TVRChoseLevelScrollLayer::adjustLevelLickStates() {
    TVRGameStates* s = screens::states();
    for (int m = LEVEL_FRUIT; m <= LEVEL_PIRATES; ++m) {
        eng::Sprite* lock = getLock(m);
        // Skips a lock that was removed for good, one already attached, and a machine already
        // unlocked, so a repeated call adds nothing twice. Without a record the locks are all
        // shown.
        if (!lock || lock->getParent() || (s && s->isLevelUnlock(m))) continue;
        eng::Sprite* pic = getPicture(m);
        eng::Size ps = pic->getContentSize(), ls = lock->getContentSize();
        // Top right corner of the picture: a lock of 40 by 50 on a picture of 300 by 200 goes to
        // (280, 175).
        lock->setPosition(eng::Vec2(ps.width - ls.width / 2, ps.height - ls.height / 2));
        pic->addChild(lock);
    }
}

void TVRChoseLevelScrollLayer::removeLockImage(int machine) {
    // The classic machine has no lock, so it falls outside the range too.
    if (machine < LEVEL_FRUIT || machine > LEVEL_PIRATES) return;
    eng::RefPtr<eng::Sprite>& lock = locks[static_cast<size_t>(machine - 3)];
    if (!lock) return;
    lock->removeFromParent(true);
    lock.reset();
}

void TVRChoseLevelScrollLayer::setMenuIsEnable(bool enable) {
    setTouchEnabled(enable);
}

bool TVRChoseLevelScrollLayer::onTouchBegan(eng::Touch* touch, eng::Event*) {
    dragMoved = false;
    lastTouchPoint = touch->getLocation();
    dragTouch = touch;
    return true;
}

void TVRChoseLevelScrollLayer::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const float dy = touch->getLocation().y - lastTouchPoint.y;
    // The step is measured from the previous event, not from where the touch began, so small
    // jitter does not turn a tap into a drag.
    if (dy > -screens::kDragStep && dy < screens::kDragStep) {
        lastTouchPoint = touch->getLocation();
        return;
    }
    dragMoved = true;
    if (touch != dragTouch.get()) return;
    const float W = selectWindow->getContentSize().height;
    const float S = machineStrip->getContentSize().height;
    const float reach = static_cast<float>(screens::settings().getlevelMaxOffetY());
    const float candidate = machineStrip->getPositionY() + dy;
    const float low = W - S / 2;
    // The upper limit adds the hidden part of the strip and the configured reach. With W 400, S
    // 1000 and a reach of 50 the strip may stand from -100 to 550; at 500 its bottom meets the
    // window's bottom.
    const float high = low + std::trunc(std::fabs(W - S)) + reach;
    // A step past a limit is dropped, not shortened, so the strip may stop a little before the
    // limit.
    if (candidate >= low && candidate <= high) machineStrip->setPositionY(candidate);
    lastTouchPoint = touch->getLocation();
}

void TVRChoseLevelScrollLayer::onTouchEnded(eng::Touch* touch, eng::Event*) {
    lastTouchPoint = eng::Vec2(0, 0);
    dragTouch.reset();
    const eng::Vec2 loc = touch->getLocation();
    const eng::Vec2 wp = selectWindow->getPosition();
    const eng::Size ws = selectWindow->getContentSize();
    const eng::Rect window(wp.x - ws.width / 2, wp.y - ws.height / 2, ws.width, ws.height);
    if (!dragMoved && window.containsPoint(loc)) {
        const TVRConfig& c = screens::settings();
        const float dw = static_cast<float>(c.getdirectorWidth());
        const float dh = static_cast<float>(c.getdirectorHeight());
        const float S = machineStrip->getContentSize().height;
        // Turns the screen point into strip coordinates by taking off the window's lower left
        // corner and then the strip's bottom edge. This assumes the window is centred on the
        // director's size. With dh 640, a window 400 high, S 1000 and the strip at -100, a tap at
        // y 420 gives 420 - 120 + 600 = 900.
        const eng::Vec2 inStrip(loc.x - (dw / 2 - ws.width / 2),
                                loc.y - (dh / 2 - ws.height / 2) - (machineStrip->getPositionY() - S / 2));
        for (int m = LEVEL_CLASSIC; m <= LEVEL_PIRATES; ++m) {
            eng::Sprite* pic = getPicture(m);
            eng::Vec2 pp = pic->getPosition();
            eng::Size s = pic->getContentSize();
            if (!eng::Rect(pp.x - s.width / 2, pp.y - s.height / 2, s.width, s.height).containsPoint(inStrip))
                continue;
            switch (m) {
                case LEVEL_CLASSIC:
                    classicPress(nullptr);
                    break;
                case LEVEL_FRUIT:
                    fruitPress(nullptr);
                    break;
                case LEVEL_ANIMAL:
                    animalPress(nullptr);
                    break;
                default:
                    piratesPress(nullptr);
                    break;
            }
        }
    }
    dragMoved = false;
}

bool TVRChoseLevelScrollLayer::unavailable(Level_Index machine) const {
    TVRConfig* c = screens::config();
    // Without a configuration each machine counts as available.
    return c && !c->unplayableReason(machine).empty();
}

void TVRChoseLevelScrollLayer::openMachine(Level_Index machine) {
    // Stored before the scene is shown, so that the choice is in place when the machine screen is
    // built.
    if (GameApp* a = screens::app()) a->setPlayType(machine);
    TVRScenes::show(TVRSceneId::Machine);
}

void TVRChoseLevelScrollLayer::lockedOrOpen(Level_Index machine) {
    // Tested before the music is paused and touch switched off, so there is nothing to undo on
    // this way out.
    if (unavailable(machine)) return;  // neither opened nor offered for unlock: nothing is staked
    GameApp* a = screens::app();
    if (a && TVRCues::soundOn()) a->pauseBackgroundSound();
    // Touch goes off before the delegate is called, because the delegate's applyInput may switch
    // it on again at once.
    setMenuIsEnable(false);
    TVRGameStates* s = screens::states();
    if (s && s->isLevelUnlock(machine))
        openMachine(machine);
    else if (delegate)
        delegate->TVRChoseLevelScrollDisableMenu(false, machine);
}

// The classic machine is not asked about a lock: if it is playable it opens directly, without the
// delegate.
void TVRChoseLevelScrollLayer::classicPress(eng::MenuItem*) {
    if (unavailable(LEVEL_CLASSIC)) return;
    GameApp* a = screens::app();
    if (a && TVRCues::soundOn()) a->pauseBackgroundSound();
    setMenuIsEnable(false);
    openMachine(LEVEL_CLASSIC);
}

void TVRChoseLevelScrollLayer::fruitPress(eng::MenuItem*) {
    lockedOrOpen(LEVEL_FRUIT);
}

void TVRChoseLevelScrollLayer::animalPress(eng::MenuItem*) {
    lockedOrOpen(LEVEL_ANIMAL);
}

void TVRChoseLevelScrollLayer::piratesPress(eng::MenuItem*) {
    lockedOrOpen(LEVEL_PIRATES);
}
