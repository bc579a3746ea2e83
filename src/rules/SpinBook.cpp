/*
 * Books a spin in two steps: bookSpinPress charges the stake or uses up a free spin, then
 * bookSettlement pays the tally. Both change the caller's PlayState and RecordFigures in place.
 * Paid stakes raise income and awardCount and wins lower them, free-spin wins included.
 */
#include "rules/SpinBook.h"

namespace rules {

PressOutcome bookSpinPress(PlayState& play, RecordFigures& r, int64_t now) {
    PressOutcome out;
    // Taken before the free-spin branch can replace betPerLine with the meter's value.
    out.stake = play.betPerLine * play.lineCount;
    const bool owed = play.freeSpinsLeft >= 1;
    if (!owed) {
        r.coinWinLoseToday = withinDay(now, r.dayStart) ? r.coinWinLoseToday - out.stake : -out.stake;
        r.coinWinLoseHistory -= out.stake;
    }
    if (play.inFreeSpins) {
        play.betPerLine = play.shownBet;
        // The last free spin ends the mode at the press, before its own settlement, which may
        // grant new spins.
        if (play.freeSpinsLeft <= 1) {
            play.inFreeSpins = false;
            play.freeSpinsLeft = 0;
            out.freeSpinsEnded = true;
        } else {
            play.freeSpinsLeft -= 1;
        }
    } else {
        r.income += out.stake;
        r.awardCount += out.stake;
        r.coins -= out.stake;
        out.paid = true;
    }
    // Uses the bet as it stands now, so a free spin earns by the meter's value.
    r.exp += play.betPerLine;
    return out;
}

void bookSettlement(PlayState& play, RecordFigures& r, const SettleTally& t, int64_t now) {
    play.freeSpinsLeft += t.freeSpins;
    play.freeSpinsWon += t.freeSpins;
    if (withinDay(now, r.dayStart)) {
        if (t.freeSpinFlag) r.freeSpinToday += 1;
        if (t.jackpotFlag) r.jackpotToday += 1;
        r.playCountToday += 1;
        r.coinWinLoseToday += t.win;
    } else {
        r.freeSpinToday = t.freeSpinFlag ? 1 : 0;
        r.jackpotToday = t.jackpotFlag ? 1 : 0;
        r.playCountToday = 1;
        r.coinWinLoseToday = t.win;
    }
    r.coins += t.win;
    if (t.freeSpinFlag)
        r.freeSpinHistory += 1;
    else if (t.jackpotFlag)
        r.jackpotHistory += 1;
    r.playCountHistory += 1;
    r.coinWinLoseHistory += t.win;
    // Compared after the win is added, so the high score includes this spin.
    if (r.coins > r.heightScores) r.heightScores = r.coins;
    r.income -= t.win;
    r.awardCount -= t.win;
}

}  // namespace rules
