/*
 * Moves the figures a spin touches between the player record and a plain RecordFigures. Shared
 * values go through fixed getters and setters, while income and award counter go through the
 * member pointers machineRecord picks for the machine. A caller reads once, changes a copy, then
 * hands both to writeMachineFigures, with the same machine number each time.
 */
#include "play/TVRMachineRecord.h"

#include "rules/LevelIndex.h"

namespace {

using S = TVRGameStates;

// Entries are pointers to members in the order of TVRMachineRecord; two neighbours of the same
// type could be swapped without a compile error.
const TVRMachineRecord kClassic{&S::getClassicIncome, &S::setClassicIncome, &S::getClassicAward,
                                &S::setClassicAward, &S::getClassicAwardIndex};
const TVRMachineRecord kFruit{&S::getFruitIncome, &S::setFruitIncome, &S::getFruitAward, &S::setFruitAward,
                              &S::getFruitAwardIndex};
const TVRMachineRecord kAnimal{&S::getAnimalIncome, &S::setAnimalIncome, &S::getAnimalAward,
                               &S::setAnimalAward, &S::getAnimalAwardIndex};
const TVRMachineRecord kPirates{&S::getPiratesIncome, &S::setPiratesIncome, &S::getPiratesAward,
                                &S::setPiratesAward, &S::getPiratesAwardIndex};

}  // namespace

const TVRMachineRecord& machineRecord(int level) {
    switch (level) {
        case LEVEL_FRUIT:
            return kFruit;
        case LEVEL_ANIMAL:
            return kAnimal;
        case LEVEL_PIRATES:
            return kPirates;
        // Classic's own number lands here too, together with any unknown one.
        default:
            return kClassic;
    }
}

rules::RecordFigures readMachineFigures(TVRGameStates& r, int machine) {
    const TVRMachineRecord& m = machineRecord(machine);
    rules::RecordFigures f;
    f.coins = r.getCurrentCoinToday();
    f.exp = r.getExp();
    f.level = r.getLevel();
    // Calls the getter the table chose on this record; the parentheses around r.*m.getIncome are
    // required.
    f.income = (r.*m.getIncome)();
    f.awardCount = (r.*m.getAward)();
    f.playCountToday = r.getPlayCountToday();
    f.coinWinLoseToday = r.getCoinWinLoseToday();
    f.freeSpinToday = r.getFreeSpinToday();
    f.jackpotToday = r.getJackpotToday();
    f.playCountHistory = r.getPlayCountHistory();
    f.coinWinLoseHistory = r.getCoinWinLoseHistory();
    f.freeSpinHistory = r.getFreeSpinHistory();
    f.jackpotHistory = r.getJackpotHistory();
    f.heightScores = r.getHeightScores();
    f.dayStart = r.getcurPlayTime();
    return f;
}

// Here a is the state before and b the state after. A setter receives the new total, not the
// difference: income going from 100 to 130 passes 130. Values that are equal in both skip their
// setter. Because totals are passed, nothing else should change these values between the read and
// this write.
void writeMachineFigures(TVRGameStates& r, int machine, const rules::RecordFigures& a,
                         const rules::RecordFigures& b) {
    const TVRMachineRecord& m = machineRecord(machine);
    if (a.coinWinLoseToday != b.coinWinLoseToday) r.setCoinWinLoseToday(b.coinWinLoseToday);
    if (a.playCountToday != b.playCountToday) r.setPlayCountToday(b.playCountToday);
    if (a.freeSpinToday != b.freeSpinToday) r.setFreeSpinToday(b.freeSpinToday);
    if (a.jackpotToday != b.jackpotToday) r.setJackpotToday(b.jackpotToday);
    if (a.coinWinLoseHistory != b.coinWinLoseHistory) r.setCoinWinLoseHistory(b.coinWinLoseHistory);
    if (a.playCountHistory != b.playCountHistory) r.setPlayCountHistory(b.playCountHistory);
    if (a.freeSpinHistory != b.freeSpinHistory) r.setFreeSpinHistory(b.freeSpinHistory);
    if (a.jackpotHistory != b.jackpotHistory) r.setJackpotHistory(b.jackpotHistory);
    if (a.income != b.income) (r.*m.setIncome)(b.income);
    if (a.awardCount != b.awardCount) (r.*m.setAward)(b.awardCount);
    if (a.coins != b.coins) r.setCurrentCoinToday(b.coins);
    if (a.exp != b.exp) r.setExp(b.exp);
    // The level and dayStart are read as input for the rules but not written back, so a change to
    // them in b has no effect here.
    if (a.heightScores != b.heightScores) r.setHeightScores(b.heightScores);
}
