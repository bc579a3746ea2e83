// Restore points: where the machine was left, under its own record key.
#include <algorithm>

#include "engine/Log.h"
#include "play/TVRPlayScene.h"
#include "rules/BetRules.h"
#include "rules/WinMatching.h"
#include "store/TVRGameStates.h"

const char* TVRPlayScene::restoreKey(int level) {
    switch (level) {
        case LEVEL_FRUIT:
            return TVRGameStates::kKeyFruitRestore;
        case LEVEL_ANIMAL:
            return TVRGameStates::kKeyAnimalRestore;
        case LEVEL_PIRATES:
            return TVRGameStates::kKeyPiratesRestore;
        default:
            return TVRGameStates::kKeyClassicRestore;
    }
}

std::string TVRPlayScene::getRestoreString() const {
    // The meters are stored as the texts on display and the buttons as their present flags, so the
    // caller must bring both into the wanted state before saving.
    rules::MachinePart p;
    p.coinText = coinLabel->getString();
    p.wonText = wonLabel->getString();
    p.lineText = lineLabel->getString();
    p.betText = betLabel->getString();
    p.coinEnabled = coinItem->isEnabled();
    p.lineEnabled = lineItem->isEnabled();
    p.betMaxEnabled = betMaxItem->isEnabled();
    p.spinEnabled = spinItem->isEnabled();
    p.freeSpinsLeft = play.freeSpinsLeft;
    p.betPerLine = play.betPerLine;
    p.lineCount = play.lineCount;
    return rules::formatMachinePart(machine, p);
}

void TVRPlayScene::saveRestorePoint() {
    TVRGameStates* r = record();
    if (!r) return;
    std::string text = getRestoreString();
    // Reel order is part of the format, because loadRestorePoint hands the parts back by position.
    for (TVRPlayLayer* reel : {reel1, reel2, reel3}) {
        text += '#';
        text += reel->getRestoreString()->str();
    }
    r->saveCurrentGameStates(restoreKey(machine), text);
}

void TVRPlayScene::loadRestorePoint() {
    TVRGameStates* r = record();
    if (!r) return;
    const std::string text = r->loadCurrentGameStates(restoreKey(machine));
    if (text.empty()) return;
    rules::Fields parts = rules::splitText(text, '#');
    // Empty reel parts (a text written at launch for a spin cut off) leave those reels as built.
    if (parts.size() < 4 && std::count(text.begin(), text.end(), '#') == 3) parts.resize(4);
    if (parts.size() != 4) {
        eng::log("PLAY: restore text of %s has %zu parts, 4 needed; nothing restored", restoreKey(machine),
                 parts.size());
        return;
    }
    rules::MachinePart p;
    std::string why;
    if (!rules::parseMachinePart(machine, parts[0], p, &why)) {
        eng::log("PLAY: restore text of %s: %s; nothing restored", restoreKey(machine), why.c_str());
        return;
    }
    coinLabel->setString(p.coinText);
    wonLabel->setString(p.wonText);
    lineLabel->setString(p.lineText);
    betLabel->setString(p.betText);
    lastWin = eng::parseDecimalInt(p.wonText.c_str());
    totalBet = eng::parseDecimalInt(p.betText.c_str());
    updateLabelPosition();
    // The buttons' saved states are not put back: the input rule decides them
    // from what is restored.
    play.freeSpinsLeft = p.freeSpinsLeft;
    play.betPerLine = p.betPerLine;
    play.lineCount = p.lineCount;
    TVRPlayLayer* reels[3] = {reel1, reel2, reel3};
    for (int i = 0; i < 3; ++i) {
        reels[i]->loadRestorePoint(eng::String::create(parts[static_cast<size_t>(i + 1)]));
        // A text saved while the reels turned (the app left mid-spin) holds them off their rows.
        reels[i]->snapToRest();
    }
}
