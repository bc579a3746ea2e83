/*
 * Binds each play type to a constant set of member function pointers, which a caller applies to
 * the player record, as in (record.*r.getIncome)().
 */
#include "play/TVRMachineRecord.h"

#include "rules/LevelIndex.h"

namespace {

using S = TVRGameStates;

// Filled by position. The income and award pairs have the same types, so swapping them would still
// compile and would mix income with award.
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
        default:
            return kClassic;
    }
}
