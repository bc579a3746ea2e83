#pragma once
// One spin from press to settlement as plain values, the way the machine
// screen plays it with reels that rest where the steering sent them: the
// press's bookkeeping, the reels' extra-time draws and the steering (SpinCore),
// the settlement, the effects' end (free-spin mode) and the level-ups the
// screen's tick runs before the next press. The simulator and the session
// tests run it; the screen runs the same pieces at their own moments.
#include <cstdint>

#include "rules/LevelProgress.h"
#include "rules/SpinBook.h"
#include "rules/SpinCore.h"

namespace rules {

struct SpinPlay {
    PressOutcome press;
    SpinResult result;
    SettleTally tally;
    int levelsGained = 0;
    float extraTime[3] = {};  // each reel's random extra spin time, s (drawReelExtraTime)
};

// Copies the record's income and the play's bet and lines into the steering
// state, steers, and writes a top rung's income reset back into the record.
void steerInto(SteeringState& steering, const PlayState& play, RecordFigures& record,
               const AwardLadder& ladder);

// The level-ups the screen's tick takes while idle, one per frame: every one
// the experience reaches (none below level 1). Returns how many.
int takeLevels(RecordFigures& record, const LevelThresholds& thresholds);

// The whole spin, pressed and settled at time now (seconds).
void playOneSpin(const SpinCore& core, SteeringState& steering, PlayState& play, RecordFigures& record,
                 int64_t now, const LevelThresholds& thresholds, SpinPlay& out);
// The same with the press and the settlement at their own times (the reels
// turn for a few seconds between them; a statistics day can end meanwhile).
void playOneSpin(const SpinCore& core, SteeringState& steering, PlayState& play, RecordFigures& record,
                 int64_t pressedAt, int64_t settledAt, const LevelThresholds& thresholds, SpinPlay& out);

}  // namespace rules
