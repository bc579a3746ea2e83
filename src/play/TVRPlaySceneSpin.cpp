// The spin cycle: the press, the frame step, the end of a spin, the
// settlement, the level check and the winning-symbol highlight.
#include <string>

#include "app/GameApp.h"
#include "app/TVRCues.h"
#include "app/TVRSound.h"
#include "engine/Log.h"
#include "platform/TVRTrackQuery.h"
#include "play/TVRInterruptedSpin.h"
#include "play/TVRPlayScene.h"
#include "rules/BetRules.h"
#include "rules/LevelProgress.h"
#include "rules/MachineFacts.h"
#include "rules/SpinLines.h"
#include "rules/SpinPlay.h"
#include "rules/TVRConfig.h"
#include "store/TVRGameStates.h"

// tick also starts a shaken spin through here. The press is booked, the outcome decided, each reel
// handed its stop and the decided spin stored, all in this one call. Nothing is won yet: the win
// is booked only when tick finds all three reels at rest and calls spinStop.
void TVRPlayScene::spinPress(eng::MenuItem*) {
    lastWin = 0;
    // -1 means the lamps do not blink; tick advances the timer only from another value, and
    // settleCodes sets it to 0 on a win.
    shineTimer = -1;
    if (TVRSound* s = TVRCues::player()) {
        s->playSoundSpin();
        s->stopLight1Sound();
    }
    play.shownBet = coinLabel ? eng::parseDecimalInt(coinLabel->getString().c_str()) : play.betPerLine;
    const rules::RecordFigures before = readFigures();
    // bookSpinPress changes play and this copy. writeFigures then gets the old and the new figures
    // together, so it can tell what the press changed.
    rules::RecordFigures after = before;
    const rules::PressOutcome press = rules::bookSpinPress(play, after, now());
    if (press.freeSpinsEnded) {
        removeCounter();
    } else if (play.inFreeSpins && freeSpinLabel) {
        freeSpinLabel->setString(std::to_string(play.freeSpinsLeft));
    }
    writeFigures(before, after);
    if (press.paid) {
        currentCoins = after.coins;
        creditsLabel->setString(std::to_string(currentCoins));
    }
    spinItem->setSelected(true);
    wonLabel->setString(std::to_string(lastWin));
    for (TVRPlayLayer* reel : {reel1, reel2, reel3}) reel->spin();
    spinning = true;
    applyInput();
    if (!lights.lightsStopped) lightStopSpin();
    // tick uses these flags to notice each reel's stop once, so they start false for the new spin.
    reelStopped1 = reelStopped2 = reelStopped3 = false;
    stopBlink();
    // The outcome is fixed now: steering (with the income the stake just raised).
    rules::RecordFigures steer = readFigures();
    // steerInto takes steer by reference and may change its income, so the old value is kept and
    // setIncome runs only on a difference.
    const int incomeBefore = steer.income;
    rules::steerInto(steering, play, steer, ladder);
    if (steer.income != incomeBefore) setIncome(steer.income);
    // The reels are already turning, but their stops arrive within the same call, before the next
    // tick can update them.
    reel1->takeStop(steering, 0);
    reel2->takeStop(steering, 1);
    reel3->takeStop(steering, 2);
    storeDecidedSpin();
}

// Keeps the decided spin in the record while the reels turn, so that it can be settled without
// them. The line codes come from settling steering through core_, not from the symbols on screen.
// settleCodes clears the entry once the spin is settled.
void TVRPlayScene::storeDecidedSpin() {
    TVRGameStates* r = record();
    if (!r || !core_) return;
    rules::SpinResult result;
    core_->settle(steering, result);
    rules::InterruptedSpin spin;
    spin.machine = machine;
    spin.bet = play.betPerLine;
    spin.lines = play.lineCount;
    spin.pressedAt = now();
    // Bounded twice: spin.lines is how many codes the stored text carries, kMaxLines is the size
    // of the array.
    for (int i = 0; i < spin.lines && i < rules::kMaxLines; ++i) spin.codes[i] = result.lineWin[i];
    interrupted_spin::store(*r, spin);
}

// One frame, in an order that matters: the reels move first, then a finished spin is settled, then
// levels, dialogs and a pending shake are handled, and the balance is read last. Each later step
// therefore sees what the earlier ones did in the same frame.
void TVRPlayScene::tick(float dt) {
    // Reels, and the input rule on what they and the rest show now.
    for (TVRPlayLayer* reel : {reel1, reel2, reel3}) reel->update(dt);
    applyInput();
    // Count-up.
    animationCoinAdd(dt);
    // Lamps' blink.
    if (shineTimer != -1) {
        shineTimer += dt;
        lights.lightShine(shineTimer);
    }
    // Reels seen stopping.
    TVRPlayLayer* reels[3] = {reel1, reel2, reel3};
    bool* stopped[3] = {&reelStopped1, &reelStopped2, &reelStopped3};
    const bool sound = TVRCues::soundOn();
    for (int i = 0; i < 3; ++i) {
        if (spinning && !reels[i]->getIsSpin() && !*stopped[i]) {
            if (sound) {
                *stopped[i] = true;
                if (TVRSound* s = TVRCues::player()) s->playSoundStop();
            }
            bright();
        }
    }
    // Read after the updates above, so the spin can be settled in the very frame the last reel
    // comes to rest.
    const bool allStopped = !reel1->getIsSpin() && !reel2->getIsSpin() && !reel3->getIsSpin();
    // End of the spin (held back while a shake is pending).
    if (spinning && allStopped && !shakeSpin) {
        if (TVRSound* s = TVRCues::player()) s->stopSoundSpin();
        // Clearing this lets the block run once per press, so a win is booked once.
        spinning = false;
        spinStop();
    }
    // Level check, one level per frame.
    if (!shakeSpin && allStopped && !countingUp) enterNextLevel();
    // The congratulations a level-up queued, one at a time.
    showQueuedCongratulation();
    // Shake spin.
    if (!spinning && shakeSpin && !freeSpinShowing) {
        if (spinItem->isSelected() || !spinItem->isEnabled()) return;
        TVRGameStates* r = record();
        if (!r) return;
        // The spin goes to the machine's maximum bet and lines if the balance covers both. On
        // Pirates that is 15 x 5 = 75 coins, and a balance of exactly 75 is enough.
        const rules::ShakeSpin shake = rules::shakeSpin(machine, play.inFreeSpins, play.betPerLine,
                                                        play.lineCount, r->getCurrentCoinToday());
        if (!shake.spins) return;
        play.betPerLine = shake.bet;
        play.lineCount = shake.lines;
        applyInput();
        // spinPress reads the shown bet back from coinLabel, so the labels are refreshed before it
        // is called.
        updateLabelData();
        updateLineSprite();
        spinPress(spinItem);
    }
    // Winning-symbol blink.
    if (blinking) {
        blinkTimer -= dt;
        // Half a second bright, then half a second normal. Resetting the timer to 0.5 here also
        // keeps the next test from firing in the same frame.
        if (blinkTimer < 0 && !blinkDark) {
            for (TVRPlayLayer* reel : reels) reel->intoNormal();
            blinkTimer = 0.5f;
            blinkDark = true;
        }
        if (blinkTimer < 0 && blinkDark) {
            blinkTimer = 0.5f;
            blinkDark = false;
            bright();
        }
    }
    // Out of coins, once per visit, with no free spins owed.
    TVRGameStates* r = record();
    if (!r) return;
    if (rules::outOfCoinsDue(allStopped, r->getCurrentCoinToday(), brokeShown, play.freeSpinsLeft)) {
        // Latched before the dialog is made, so the following frames do not ask for another one.
        brokeShown = true;
        TVRBrokeLayer* broke = TVRBrokeLayer::create();
        if (broke) {
            broke->setDelegate(this);
            addChild(broke, 5);
            dialogOpened();
        }
        if (TVRSound* s = TVRCues::player()) s->stopLight1Sound();
        if (GameApp* app = GameApp::sharedGameApp())
            if (app->sound) app->sound->stopAllSound();
    }
    // The balance meter (the counted value while a count runs) and the high score.
    const int balance = r->getCurrentCoinToday();
    // The record already holds the whole win during a count, so the meter shows currentCoins until
    // the count ends. The label is touched only when its text changes.
    const int shown = countingUp ? currentCoins : balance;
    std::string text = std::to_string(shown);
    if (text != shownCredits_) {
        creditsLabel->setString(text);
        shownCredits_ = std::move(text);
        updateLabelPosition();
    }
    r->setHeightScores(balance);  // kept only when higher
}

void TVRPlayScene::spinStop() {
    spinItem->setSelected(false);
    // Settlement comes before applyInput because it can change the balance and the free spins, and
    // the buttons depend on both.
    getWinCoinCount();
    applyInput();
}

// Settles from the symbols the reels show: strip positions become symbol ids, the ids become one
// text per played line, and WinGold turns each text into an award code. Without a table, or with
// no reel giving a list, nothing is settled.
void TVRPlayScene::getWinCoinCount() {
    GameApp* app = GameApp::sharedGameApp();
    const MachineTable* table = app && app->config ? app->config->tableForLevel(machine) : nullptr;
    if (!table) return;
    // The lines the reels show.
    rules::Fields ids[3];
    bool any = false;
    TVRPlayLayer* reels[3] = {reel1, reel2, reel3};
    for (int i = 0; i < 3; ++i) {
        eng::Array* list = reels[i]->getCollisionSpritesList();
        if (list) {
            ids[i] = rules::changedIndexToId(*table, rules::fieldsOf(list));
            any = true;
        }
    }
    if (!any) return;
    const std::vector<std::string> lines = rules::getSpinString(play.lineCount, &ids[0], &ids[1], &ids[2]);
    const std::vector<std::string> rows = rules::fieldsOf(table->payTable.get());
    int codes[rules::kMaxLines] = {};
    const int n = static_cast<int>(lines.size() < rules::kMaxLines ? lines.size() : rules::kMaxLines);
    for (int i = 0; i < n; ++i) codes[i] = rules::WinGold(lines[static_cast<size_t>(i)], rows);
    settleCodes(codes, n);
}

// Turns award codes into a tally, books it and starts the presentation. The record gets the full
// win at once; the count-up, lamps and blink only show it afterwards.
void TVRPlayScene::settleCodes(const int* codes, int n) {
    GameApp* app = GameApp::sharedGameApp();
    TVRPlayLayer* reels[3] = {reel1, reel2, reel3};
    // The award rule, line by line.
    lastWin = 0;
    rules::SettleTally t;
    for (int i = 0; i < n; ++i) {
        rules::applyAward(machine, codes[i], play.betPerLine, t);
        // The tally carries over from line to line, so this tests the total so far. Once a line
        // has won, a later losing line still comes this way and leaves the reels' highlight alone.
        if (t.win != 0) {
            lastWin = t.win;
            shineTimer = 0;
            lights.lightsStopped = false;
            countingUp = true;
            blinking = true;
        } else {
            for (TVRPlayLayer* reel : reels) reel->intoNormal();
        }
        if (t.jackpotFlag || t.freeSpinFlag) blinking = true;
    }
    lastTally = t;
    ++settledSpins;
    // The record (the win is paid here, whole); the spin is no longer pending.
    if (TVRGameStates* r = record()) interrupted_spin::clear(*r);
    const rules::RecordFigures before = readFigures();
    rules::RecordFigures after = before;
    rules::bookSettlement(play, after, t, now());
    writeFigures(before, after);
    if (countingUp) {
        // The meters count from the balance before the win; the record holds it all.
        currentCoins = after.coins - lastWin;
        shownWin = 0;
        countElapsed = 0;
    }
    // Presentation.
    TVRSound* s = TVRCues::player();
    // Only one presentation starts here, the jackpot first. Whether the same tally also enters
    // free spins is remembered before addJackpot runs, as addSpin is not called on this path.
    if (t.jackpotFlag) {
        if (s) s->playJackPotSound();
        jackpotFreeSpinsPending = rules::entersFreeSpins(t);
        addJackpot();
    } else if (t.freeSpinFlag) {
        if (s) s->playFreeSpinSound();
        addSpin();
    } else if (t.win != 0 && s) {
        s->playWinSound();
    }
    // Tracking.
    if (app) {
        app->requestTrackInfo("CoinItem", TVRTrackQuery::coinItemEvent(t.win, play.betPerLine, after.coins,
                                                                       app->getPlayerLevel()));
    }
}

// Moves at most one level per call; tick calls again in later frames, so experience for several
// levels is worked off step by step. Only a level that opens a machine queues a congratulation.
void TVRPlayScene::enterNextLevel() {
    TVRGameStates* r = record();
    GameApp* app = GameApp::sharedGameApp();
    if (!r || !app || !app->config) return;
    const rules::LevelThresholds thresholds = rules::levelThresholdsOf(*app->config);
    const int level0 = r->getLevel();
    currentExp = r->getExp();  // the same value unless something else wrote it
    if (level0 <= 0) return;
    const rules::LevelState next = rules::checkLevelUp(rules::LevelState{level0, currentExp}, thresholds);
    if (next.level == level0) return;
    // Bought before the level that opens it: the congratulation says so.
    const int opened = rules::machineOpenedAt(next.level);
    // Asked before setLevel, so the answer describes the machine as it was under the old level.
    const bool alreadyOpen = opened != 0 && r->isLevelUnlock(opened);
    r->setLevel(next.level);
    r->setExp(next.exp);
    currentExp = r->getExp();
    const int level = next.level;
    if (rules::machineOpenedAt(level) == 0) return;
    congratulations_.add(level, alreadyOpen);
    showQueuedCongratulation();
}

// Called both on a level-up and on every frame that gets this far, so a level left waiting behind
// an open dialog appears once congratulationUp_ is cleared.
void TVRPlayScene::showQueuedCongratulation() {
    if (congratulationUp_ || congratulations_.empty() || leaving) return;
    // takeNext must come before lastWasOpen, which speaks of the level last taken.
    const int level = congratulations_.takeNext();
    TVRCongrateLayer* dialog = TVRCongrateLayer::create(level, congratulations_.lastWasOpen());
    if (!dialog) return;
    dialog->setDelegate(this);
    addChild(dialog, 6);
    congratulationUp_ = true;
    if (rules::machineOpenedAt(level) == LEVEL_FRUIT)
        if (GameApp* app = GameApp::sharedGameApp())
            if (app->config) app->config->setcurrentLayer(LAYER_HOME_SETTINGS);
    setAccelerometerByShake(false);
    if (!lights.lightsStopped) lightStopSpin();
    dialogOpened();
    stopBlink();
    // The dialog's back key must not reach this screen too.
    pauseOwnListeners();
}

// Lights the symbols of the winning lines, and the machine's special ids on any played line, won
// or not. tick calls it again for each bright half of the blink.
void TVRPlayScene::bright() {
    GameApp* app = GameApp::sharedGameApp();
    const MachineTable* table = app && app->config ? app->config->tableForLevel(machine) : nullptr;
    if (!table) return;
    TVRPlayLayer* reels[3] = {reel1, reel2, reel3};
    rules::Fields rowsOf[3], idsOf[3];
    for (int i = 0; i < 3; ++i) {
        rowsOf[i] = rules::fieldsOf(reels[i]->getCollisionSpritesList());
        // Missing rows are filled with "0", the text for no symbol, so a short or absent list
        // still has the three rows indexed below.
        rowsOf[i].resize(3, "0");
        idsOf[i] = rules::changedIndexToId(*table, rowsOf[i]);
    }
    const std::vector<std::string> pay = rules::fieldsOf(table->payTable.get());
    const int lines = play.lineCount < 5 ? play.lineCount : 5;
    for (int line = 1; line <= lines; ++line) {
        std::string text;
        int row[3];
        for (int i = 0; i < 3; ++i) {
            row[i] = rules::lineRow(line, i);
            if (i) text += ',';
            text += idsOf[i][static_cast<size_t>(row[i])];
        }
        // A matching row reads award, id, id, id, so the ids start at index 1: "10,4,4,4" gives 4,
        // 4, 4. Without a match all three stay 0.
        const rules::Fields win = rules::CanWinGold(text, pay);
        int wanted[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k)
            wanted[k] = win.size() > static_cast<size_t>(k + 1)
                            ? eng::parseDecimalInt(win[static_cast<size_t>(k + 1)].c_str())
                            : 0;
        for (int i = 0; i < 3; ++i) {
            // id names the symbol and p its place on the strip. The id is compared with all three
            // wanted ids, so the order within the pay row does not matter. intoBright also gets
            // the bet and machine because some symbols light only at certain bets, such as Fruit's
            // id 8 at bet 5.
            const int id = eng::parseDecimalInt(idsOf[i][static_cast<size_t>(row[i])].c_str());
            const int p = eng::parseDecimalInt(rowsOf[i][static_cast<size_t>(row[i])].c_str());
            bool special = false;
            for (int k = 0; k < look_.specialCount; ++k) special = special || id == look_.specialIds[k];
            if (special || id == wanted[0] || id == wanted[1] || id == wanted[2])
                reels[i]->intoBright(p, play.betPerLine, machine);
        }
    }
}
