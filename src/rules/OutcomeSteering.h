#pragma once
// Outcome steering: each spin's stops are a uniform draw, now and then
// overridden by a forced combination of the machine's award ladder, which the
// machine's income (coins staked minus coins paid) climbs. Pure over a small
// state; every draw goes through TVRConfig::getRandomNumber, so the generator
// (the process's lrand48, or the thread's own, rules/Rand48.h) is consumed in
// the same order as on the machine screen. Any thread; the draws come from
// that thread's installed generator or the shared process-wide one.

#include "rules/MachineFacts.h"

class TVRConfig;

namespace rules {

// A machine's rungs and their income thresholds (rung 1 first).
struct AwardLadder {
    int rungs = 0;
    int thresholds[kMaxRungs] = {};
};

// The thresholds of machine (Level_Index 2-5) in the machine table; no rungs otherwise.
AwardLadder defaultLadder(int machine);
// The thresholds as the configuration's award accessors give them.
AwardLadder ladderFromConfig(const TVRConfig& config, int machine);

// Highest strip element the base draw can pick, plus one (the machine
// table's drawnStripRange); 0 for any other machine.
int drawnStripRange(int machine);
// Bet per line at which the top rung acts: the machine's maximum bet; 0 otherwise.
int topRungBet(int machine);

struct SteeringState {
    int machine = 0;     // Level_Index
    int awardIndex = 1;  // current rung, 1-based
    int income = 0;      // the machine's income; a top rung resets it
    int betPerLine = 1;
    int lineCount = 1;
    // The spin's stops: 0-based strip element, row 1 top, 2 middle, 3 bottom.
    int stopElem[3] = {0, 0, 0};
    int stopRow[3] = {1, 1, 1};
    // Set when this spin's steering wrote income (the caller stores it).
    bool incomeChanged = false;
    // Set when this spin's stops are a forced combination.
    bool forced = false;
};

// Lowers awardIndex to the first rung k < rungs whose threshold the income does
// not reach, when awardIndex is above k.
void recoverAwardIndex(SteeringState& state, const AwardLadder& ladder);

// One spin's steering (randomUpdateClassic … randomUpdatePirates): the base
// draw, recoverAwardIndex, then the ladder. False, drawing nothing and leaving
// the stops as they were, for a machine other than 2-5.
bool steerSpin(SteeringState& state, const AwardLadder& ladder);

// What the reels are handed: setshowElmeIndex(stopElem + 1) and
// setshowPosIndex(stopRow - 1).
inline int showElmeIndexFor(const SteeringState& s, int reel) {
    return s.stopElem[reel] + 1;
}
inline int showPosIndexFor(const SteeringState& s, int reel) {
    return s.stopRow[reel] - 1;
}

}  // namespace rules
