#pragma once
// A machine's own values in the player record (income, award counter, award
// rung), reached through one table instead of a switch per value. Any play
// type outside 3-5 uses Classic's. Main thread only, as the record.
#include "rules/SpinBook.h"
#include "store/TVRGameStates.h"

struct TVRMachineRecord {
    int (TVRGameStates::*getIncome)() const;
    void (TVRGameStates::*setIncome)(int);
    int (TVRGameStates::*getAward)() const;
    void (TVRGameStates::*setAward)(int);
    int (TVRGameStates::*getAwardIndex)() const;
};

const TVRMachineRecord& machineRecord(int level);

// The values a spin on machine touches, read from the record.
rules::RecordFigures readMachineFigures(TVRGameStates& record, int machine);
// Writes what changed from before to after (the high score only upwards).
void writeMachineFigures(TVRGameStates& record, int machine, const rules::RecordFigures& before,
                         const rules::RecordFigures& after);
