#pragma once
// The bookkeeping of one spin on a machine, as plain values: what a spin press
// charges and records, what a settlement pays and records, and how free-spin
// mode moves. The machine screen reads the player record into RecordFigures,
// runs these, and writes back what changed; the simulator runs the same on
// figures it keeps itself. Pure; no allocation.
#include <cstdint>

#include "rules/Settlement.h"
#include "rules/StatsDay.h"

namespace rules {

// The player-record values a spin touches (the current machine's income and
// award counter among them).
struct RecordFigures {
    int coins = 0;  // the balance (CurrentCoinToday)
    int exp = 0;
    int level = 1;
    int income = 0;      // the machine's income
    int awardCount = 0;  // the machine's award counter (follows the income's bookkeeping)
    int playCountToday = 0;
    int coinWinLoseToday = 0;
    int freeSpinToday = 0;
    int jackpotToday = 0;
    int playCountHistory = 0;
    int coinWinLoseHistory = 0;
    int freeSpinHistory = 0;
    int jackpotHistory = 0;
    int heightScores = 0;
    int64_t dayStart = 0;  // seconds since the epoch (curPlayTime)
};

// The machine's game state a spin moves.
struct PlayState {
    int machine = 2;  // Level_Index
    int betPerLine = 1;
    int lineCount = 1;
    int shownBet = 1;  // value of the coins-per-line meter; free spins bet it
    bool inFreeSpins = false;
    int freeSpinsLeft = 0;
    int freeSpinsWon = 0;  // granted by the spin being settled, until its flash shows them
};

struct PressOutcome {
    int stake = 0;                // betPerLine x lineCount before the press
    bool paid = false;            // the stake left the balance
    bool freeSpinsEnded = false;  // the last free spin: the counter goes
};

// A statistics day runs 86400 s from its start (StatsDay.h).
inline bool withinDay(int64_t now, int64_t dayStart) {
    return !statsDayOver(dayStart, now);
}

// spinPress's bookkeeping at time now (seconds): today's and all-time result
// charged unless free spins are owed; a free spin bets the meter's value and
// counts down; a paid spin takes the stake from the balance into the income;
// every spin earns the bet per line as experience.
PressOutcome bookSpinPress(PlayState& play, RecordFigures& record, int64_t now);

// The settlement's bookkeeping of tally at time now: free spins owed, today's
// and all-time statistics, the payment, the high score, the income.
void bookSettlement(PlayState& play, RecordFigures& record, const SettleTally& tally, int64_t now);

// Whether the settlement's effects leave free-spin mode on once they have
// shown: free spins won alone (after their award flash), and free spins won
// with a jackpot too (after the jackpot flash, then their award flash).
inline bool entersFreeSpins(const SettleTally& tally) {
    return tally.freeSpinFlag;
}

// The machine screen opens the out-of-coins dialog once per visit, when the
// reels stand, the balance is below 1 and no free spins are owed.
inline bool outOfCoinsDue(bool reelsStopped, int balance, bool shownThisVisit, int freeSpinsLeft) {
    return reelsStopped && balance < 1 && !shownThisVisit && freeSpinsLeft < 1;
}

}  // namespace rules
