// Bet controls, button states, meters and pay-line sprites.
#include <string>

#include "app/TVRNodes.h"
#include "play/TVRPlayScene.h"
#include "rules/BetRules.h"
#include "store/TVRGameStates.h"

// Changes the stake and redraws whatever shows it. The three press handlers run commonPress, write
// the new bet or line count into play and end in afterBetChange, so buttons, meters, lamps and
// blink are brought up to date after the change, not before. The meters take their figures from
// play, lastWin and the player record, and are then aligned again because their widths may have
// changed.
void TVRPlayScene::coinPress(eng::MenuItem*) {
    commonPress();
    lastWin = 0;
    play.betPerLine = rules::nextBet(machine, play.betPerLine);
    coinLabel->setString(std::to_string(play.betPerLine));
    afterBetChange();
}

void TVRPlayScene::linePress(eng::MenuItem*) {
    commonPress();
    play.lineCount = rules::nextLineCount(machine, play.lineCount);
    updateLineSprite();
    afterBetChange();
}

void TVRPlayScene::bestMaxPress(eng::MenuItem*) {
    commonPress();
    lastWin = 0;
    play.betPerLine = maxBet;
    play.lineCount = maxLines;
    coinLabel->setString(std::to_string(play.betPerLine));
    updateLineSprite();
    afterBetChange();
}

void TVRPlayScene::afterBetChange() {
    applyInput();
    updateLabelData();
    if (!lights.lightsStopped) lightStopSpin();
    stopBlink();
}

void TVRPlayScene::updateLabelData() {
    // Worked out afresh from both factors, so the handlers need not keep it in step: 2 coins on 3
    // lines give 6.
    totalBet = play.betPerLine * play.lineCount;
    wonLabel->setString(std::to_string(lastWin));
    if (!play.inFreeSpins && play.freeSpinsLeft < 1) coinLabel->setString(std::to_string(play.betPerLine));
    lineLabel->setString(std::to_string(play.lineCount));
    betLabel->setString(std::to_string(totalBet));
    // During free spins the credits meter and currentCoins keep their values; otherwise both come
    // from the record, or are 0 without one.
    if (!play.inFreeSpins) {
        TVRGameStates* r = record();
        currentCoins = r ? r->getCurrentCoinToday() : 0;
        creditsLabel->setString(std::to_string(currentCoins));
        shownCredits_ = creditsLabel->getString();
    }
    updateLabelPosition();
}

void TVRPlayScene::updateLabelPosition() {
    // Every shown meter keeps its right edge on its place, so a longer number
    // grows to the left inside its box on every machine.
    const std::string m = look_.m();
    TVRNodes::placeRightEdge(wonLabel, TVRNodes::position(m + "_label_won"));
    TVRNodes::placeRightEdge(coinLabel, TVRNodes::position(m + "_label_coin"));
    TVRNodes::placeRightEdge(creditsLabel, TVRNodes::position(m + "_label_credits"));
    if (rules::hasLineButton(machine)) {
        TVRNodes::placeRightEdge(lineLabel, TVRNodes::position(m + "_label_line"));
        TVRNodes::placeRightEdge(betLabel, TVRNodes::position(m + "_label_bet"));
    }
}

void TVRPlayScene::updateLineSprite() {
    if (lineSprites[0]) lineSprites[0]->setVisible(true);
    const int have = machine == LEVEL_PIRATES ? 5 : machine == LEVEL_ANIMAL ? 3 : 1;
    for (int i = 1; i < have; ++i)
        if (lineSprites[i]) lineSprites[i]->setVisible(false);
    // Sprite 0 stays lit and counts as the first line: lineCount 3 on Pirates shows indexes 1 and
    // 2 and leaves 3 and 4 hidden.
    for (int i = 1; i < play.lineCount && i < have; ++i)
        if (lineSprites[i]) lineSprites[i]->setVisible(true);
}
