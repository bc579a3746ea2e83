#include "rules/SpinPlay.h"

namespace rules {

void steerInto(SteeringState& s, const PlayState& play, RecordFigures& record, const AwardLadder& ladder) {
    s.machine = play.machine;
    s.income = record.income;
    s.betPerLine = play.betPerLine;
    s.lineCount = play.lineCount;
    s.incomeChanged = false;
    s.forced = false;
    steerSpin(s, ladder);
    if (s.incomeChanged) record.income = s.income;
}

void playOneSpin(const SpinCore& core, SteeringState& steering, PlayState& play, RecordFigures& record,
                 int64_t now, const int thresholds[5], SpinPlay& out) {
    if (!play.inFreeSpins && play.freeSpinsLeft < 1) play.shownBet = play.betPerLine;
    out.press = bookSpinPress(play, record, now);
    for (float& extra : out.extraTime) extra = drawReelExtraTime();
    steerInto(steering, play, record, core.ladder());
    core.settle(steering, out.result);
    out.tally = settleLines(play.machine, play.betPerLine, out.result.lineWin, out.result.lineCount);
    bookSettlement(play, record, out.tally, now);
    if (entersFreeSpins(out.tally)) {
        play.inFreeSpins = true;
        play.freeSpinsWon = 0;
    }
    out.levelsGained = 0;
    while (stepLevel(record, thresholds)) ++out.levelsGained;
}

}  // namespace rules
