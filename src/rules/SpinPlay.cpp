/*
 * Plays a spin as one chain of value updates: the press is booked, the reels' extra times are
 * drawn, the steering picks the stops, the line wins are tallied and booked, then the reached
 * levels are taken. steerInto lends the record's income to the steering state, which also carries
 * the award rung, so a run of spins must pass the same state each time.
 */
#include "rules/SpinPlay.h"

namespace rules {

void steerInto(SteeringState& s, const PlayState& play, RecordFigures& record, const AwardLadder& ladder) {
    s.machine = play.machine;
    s.income = record.income;
    s.betPerLine = play.betPerLine;
    s.lineCount = play.lineCount;
    // Both flags are cleared before steering so that afterwards they speak of this spin alone.
    s.incomeChanged = false;
    s.forced = false;
    steerSpin(s, ladder);
    if (s.incomeChanged) record.income = s.income;
}

int takeLevels(RecordFigures& record, const LevelThresholds& thresholds) {
    int gained = 0;
    while (record.level >= 1) {
        LevelState next = checkLevelUp(LevelState{record.level, record.exp}, thresholds);
        if (next.level == record.level) break;
        record.level = next.level;
        record.exp = next.exp;
        ++gained;
    }
    return gained;
}

void playOneSpin(const SpinCore& core, SteeringState& steering, PlayState& play, RecordFigures& record,
                 int64_t now, const LevelThresholds& thresholds, SpinPlay& out) {
    playOneSpin(core, steering, play, record, now, now, thresholds, out);
}

void playOneSpin(const SpinCore& core, SteeringState& steering, PlayState& play, RecordFigures& record,
                 int64_t pressedAt, int64_t settledAt, const LevelThresholds& thresholds, SpinPlay& out) {
    // During free spins, or with some still left, the bet shown earlier stays.
    if (!play.inFreeSpins && play.freeSpinsLeft < 1) play.shownBet = play.betPerLine;
    out.press = bookSpinPress(play, record, pressedAt);
    for (float& extra : out.extraTime) extra = drawReelExtraTime();
    steerInto(steering, play, record, core.ladder());
    core.settle(steering, out.result);
    out.tally = settleLines(play.machine, play.betPerLine, out.result.lineWin, out.result.lineCount);
    bookSettlement(play, record, out.tally, settledAt);
    if (entersFreeSpins(out.tally)) {
        play.inFreeSpins = true;
        play.freeSpinsWon = 0;
    }
    out.levelsGained = takeLevels(record, thresholds);
}

}  // namespace rules
