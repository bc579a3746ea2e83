// Win effects: the jackpot flash, the free-spin award flash and counter, and
// the count-up of the win on the meters.
#include <string>

#include "app/TVRNodes.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/SpriteFrameCache.h"
#include "play/TVRPlayScene.h"

namespace {

// Shows a win through timed flashes and a running count. A flash raises its showing flag, plays
// its two frames and calls its own remove method at the end, which lowers the flag; applyInput
// follows each change so the buttons match. A jackpot with free spins chains the two flashes, and
// the counter follows the second. The count-up runs apart from them, moved on by the caller's time
// steps.
void loadFlashSheet() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("winFreespinJackpot.plist",
                                                              "winFreespinJackpot.pvr.ccz");
}

// Five times the two frames at 0.2 s each (2.0 s), then done.
eng::Action* flash(const char* first, const char* second, std::function<void()> done) {
    std::vector<std::string> names = {TVRNodes::imageName(first), TVRNodes::imageName(second)};
    eng::Animation* animation = eng::Animation::createWithFrameNames(names, 0.2f);
    eng::Animate* animate = eng::Animate::create(animation);
    animate->setDuration(0.4f);
    // The call comes after the repeat in the sequence, so done runs once, when all five rounds
    // have played.
    return eng::Sequence::create({eng::Repeat::create(animate, 5), eng::CallFunc::create(std::move(done))});
}

}  // namespace

void TVRPlayScene::addJackpot() {
    loadFlashSheet();
    jackpotShowing = true;
    // A flash still up is taken down before its pointer is overwritten, so no node is left in the
    // tree without a member naming it.
    if (jackpotFlash) jackpotFlash->removeFromParent(true);
    jackpotFlash = TVRNodes::sprite("win_flash_jackpot1");
    jackpotFlash->setName("jackpotFlash");
    jackpotFlash->setPosition(TVRNodes::position("pirates_sprite_freespinflash"));
    addChild(jackpotFlash, 5);
    jackpotFlash->runAction(
        flash("win_flash_jackpot1", "win_flash_jackpot2", [this] { removeJackpotSprite(); }));
    applyInput();
}

void TVRPlayScene::removeJackpotSprite() {
    jackpotShowing = false;
    if (jackpotFlash) jackpotFlash->removeFromParent(true);
    jackpotFlash = nullptr;
    applyInput();
    // Free spins won together with the jackpot: their award flash, then the counter.
    if (jackpotFreeSpinsPending) {
        // Cleared before the call, so one award starts one free-spin flash; the next jackpot finds
        // the flag down unless it is set again.
        jackpotFreeSpinsPending = false;
        addSpin();
    }
}

void TVRPlayScene::addSpin() {
    loadFlashSheet();
    // From here on updateLabelData leaves the credits meter alone, until the free spins end.
    play.inFreeSpins = true;
    freeSpinShowing = true;
    if (freeSpinFlash) freeSpinFlash->removeFromParent(true);
    if (freeSpinFlashLabel) freeSpinFlashLabel->removeFromParent(true);
    freeSpinFlash = TVRNodes::sprite("win_flash_freespin1");
    freeSpinFlash->setName("freeSpinFlash");
    freeSpinFlash->setPosition(TVRNodes::position("pirates_sprite_freespinflash"));
    addChild(freeSpinFlash, 5);
    freeSpinFlashLabel = TVRNodes::label(std::to_string(play.freeSpinsWon), "font_digit26");
    freeSpinFlashLabel->setName("freeSpinFlashLabel");
    freeSpinFlashLabel->setPosition(TVRNodes::position(std::string(look_.m()) + "_label_freespinflash"));
    freeSpinFlashLabel->setColor(eng::Color3B(200, 10, 39));
    addChild(freeSpinFlashLabel, 5);
    freeSpinFlash->runAction(flash("win_flash_freespin1", "win_flash_freespin2", [this] { removeSprite(); }));
    applyInput();
    // Zeroed only after the label has taken the number: 10 won shows \"10\", and the next award
    // starts again from 0.
    play.freeSpinsWon = 0;
}

void TVRPlayScene::removeSprite() {
    freeSpinShowing = false;
    // The flash showed the spins just won; the counter shows play.freeSpinsLeft, all that remain.
    showCounter(true);
    if (freeSpinFlash) freeSpinFlash->removeFromParent(true);
    if (freeSpinFlashLabel) freeSpinFlashLabel->removeFromParent(true);
    freeSpinFlash = nullptr;
    freeSpinFlashLabel = nullptr;
    applyInput();
}

void TVRPlayScene::animationCoinAdd(float dt) {
    if (!countingUp) return;
    if (shownWin < lastWin) {
        countElapsed += dt;
        // One coin per call during the first second, then the rest at once, so a big win does not
        // hold up play. With 1/60 s steps, a win of 100 on 200 coins counts to about 259 singly,
        // then adds the remaining 41 and ends on 300.
        if (countElapsed >= 1.0f) {
            currentCoins += lastWin - shownWin;
            shownWin = lastWin;
        } else {
            ++shownWin;
            ++currentCoins;
        }
        wonLabel->setString(std::to_string(shownWin));
        // The record already holds the settled balance; only the meters count.
        creditsLabel->setString(std::to_string(currentCoins));
        shownCredits_ = creditsLabel->getString();
    } else {
        // Reached one call after the last coin, or at once for a win of 0. Timer and count go back
        // to 0 here so the next win counts from the start.
        countElapsed = 0;
        shownWin = 0;
        countingUp = false;
        // A flash still playing keeps every button off (the input rule); its end turns them on.
        applyInput();
    }
    // The numbers may have gained a digit, so the right edges are set again.
    updateLabelPosition();
}
