#pragma once
// One whole spin without any scene or reel, for the simulator and the
// benchmarks: the draws of a spin press in the machine screen's order (the
// three reels' extra spin times first, then the steering), the picture each
// reel comes to rest on, and the award code of every played line.
#include "rules/CompiledPaytable.h"
#include "rules/OutcomeSteering.h"
#include "rules/SpinLines.h"

struct MachineTable;

namespace rules {

// The random extra time a reel adds to its spin when it starts:
// (drawRandom() mod 150 + 50) ms, 0.050-0.199 s. One draw.
float drawReelExtraTime();

struct SpinResult {
    ReelRows rows[3] = {};             // per reel: strip positions on top, middle, bottom
    bool restsAsDrawn = true;          // false: a stop named a symbol off the strip (rows then 0)
    int lineCount = 0;                 // lines matched
    int lineWin[kMaxLines] = {};       // WinGold of each played line, line 1 first
    int lineFirstRow[kMaxLines] = {};  // CanWinGoldIndex of each played line (-1 none)
};

class SpinCore {
public:
    SpinCore(int machine, const MachineTable& table, const AwardLadder& ladder);

    // A spin press: three extra-time draws, steerSpin, then settle.
    void spin(SteeringState& state, SpinResult& out) const;
    // The picture of the state's stops and the match of lines 1 … lineCount
    // (at most 5).
    void settle(const SteeringState& state, SpinResult& out) const;

    int machine() const { return machine_; }
    const CompiledPaytable& paytable() const { return paytable_; }
    const AwardLadder& ladder() const { return ladder_; }

private:
    int machine_;
    CompiledPaytable paytable_;
    AwardLadder ladder_;
};

}  // namespace rules
