/*
 * Turns award codes into coins, free spins and a jackpot flag. settleLines starts from a zero
 * tally and passes each line's code to applyAward, which picks the machine's rule. Free spins add
 * up across lines on every machine, and most codes pay code times bet, with special codes handled
 * first.
 */
#include "rules/Settlement.h"

#include "rules/BetRules.h"
#include "rules/TVRConfig.h"

namespace rules {

namespace {

// A grant of 0 leaves the flag clear, so a free-spin code at a bet that earns none does not start
// free-spin mode.
void addFreeSpins(SettleTally& t, int k) {
    if (k <= 0) return;
    t.freeSpins += k;
    t.freeSpinFlag = true;
}

// Free spins of codes 11 and 111 on Fruit (only bets 2, 3 and its maximum,
// 5, grant any).
int fruitSpins(int code, int bet) {
    // Code 111 is worth one spin more than 11, but only at bets that grant any: at bet 2, 11 gives
    // 1 and 111 gives 2.
    int extra = code == 111 ? 1 : 0;
    if (bet == 2) return 1 + extra;
    if (bet == 3) return 2 + extra;
    if (bet == maxBetFor(LEVEL_FRUIT)) return 3 + extra;
    return 0;
}

// Animal and Pirates: bet 1 nothing, 2 and 3 as Fruit, 5 and above the most.
int wideSpins(int code, int bet) {
    int extra = code == 111 ? 1 : 0;
    if (bet <= 1) return 0;
    if (bet == 2) return 1 + extra;
    if (bet == 3) return 2 + extra;
    return 3 + extra;
}

// Wins are clamped to the int range (a hostile paytable cannot overflow them).
int toInt(long long v) {
    // Callers multiply in long long first, so the product is still exact when it is clamped here.
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<int>(v);
}

void classic(int code, int bet, SettleTally& t) {
    switch (code) {
        case 11:
            addFreeSpins(t, bet);
            return;
        case 111:
            addFreeSpins(t, bet + 1);
            return;
        case 13:
            addFreeSpins(t, bet);
            // Code 13 pays both ways: at bet 3 it gives 3 free spins and 6 coins, without going
            // through the bet 3 table.
            t.win = toInt(2LL * bet);
            return;
        default:
            t.win = bet == 3 ? classicBet3Pay(code) : toInt(static_cast<long long>(code) * bet);
    }
}

void fruit(int code, int bet, SettleTally& t) {
    switch (code) {
        case 11:
        case 111:
            addFreeSpins(t, fruitSpins(code, bet));
            return;
        case 13:
            // Grants the same spins as code 11, so bet 5 gives 3 spins and 10 coins, while bet 1
            // gives 2 coins and no spins.
            addFreeSpins(t, fruitSpins(11, bet));
            t.win = toInt(static_cast<long long>(t.win) + 2LL * bet);
            return;
        case 12:
            addFreeSpins(t, fruitSpins(11, bet));
            t.win = toInt(static_cast<long long>(t.win) + bet);
            return;
        case 1200:
            if (bet == maxBetFor(LEVEL_FRUIT)) {
                // A flat amount, not multiplied by the bet; at lower bets this code pays nothing.
                t.win = 1200;
                t.jackpotFlag = true;
            } else {
                t.win = 0;
            }
            return;
        default:
            t.win = toInt(static_cast<long long>(code) * bet);
    }
}

// Animal (jackpot 2000 at its maximum bet, 10) and Pirates (5000 at 15).
void wide(int machine, int code, int bet, SettleTally& t) {
    // Each machine has its own jackpot code, so 2000 on Pirates is an ordinary award paid times
    // the bet.
    const int jackpotCode = machine == LEVEL_ANIMAL ? 2000 : 5000;
    const int jackpotBet = maxBetFor(machine);
    switch (code) {
        case 11:
        case 111:
            addFreeSpins(t, wideSpins(code, bet));
            return;
        case 13:
            addFreeSpins(t, wideSpins(11, bet));
            t.win = toInt(static_cast<long long>(t.win) + 2LL * bet);
            return;
        default:
            break;
    }
    if (code == jackpotCode) {
        if (bet == jackpotBet) {
            t.win = toInt(static_cast<long long>(t.win) + jackpotCode);
            t.jackpotFlag = true;
        }
        // Below the jackpot bet the line adds nothing, but wins from earlier lines stay in the
        // tally.
        return;
    }
    // Adding keeps the other lines' wins: two Animal lines of code 10 at bet 5 give 50, then 100.
    t.win = toInt(static_cast<long long>(t.win) + static_cast<long long>(code) * bet);
}

}  // namespace

int classicBet3Pay(int code) {
    switch (code) {
        case 50:
            return 180;
        case 80:
            return 300;
        case 100:
            return 360;
        case 150:
            return 500;
        case 160:
            return 600;
        default:
            // Codes outside the table earn a third more than code times bet: 20 pays 80, not 60.
            return toInt(4LL * code);
    }
}

void applyAward(int machine, int code, int bet, SettleTally& tally) {
    switch (machine) {
        case LEVEL_FRUIT:
            fruit(code, bet, tally);
            break;
        case LEVEL_ANIMAL:
        case LEVEL_PIRATES:
            wide(machine, code, bet, tally);
            break;
        default:
            // Any machine value other than the three above settles by the Classic rule.
            classic(code, bet, tally);
            break;
    }
}

// lineCodes must hold at least lineCount codes; a count of 0 returns the zero tally.
SettleTally settleLines(int machine, int bet, const int* lineCodes, int lineCount) {
    SettleTally t;
    for (int i = 0; i < lineCount; ++i) applyAward(machine, lineCodes[i], bet, t);
    return t;
}

}  // namespace rules
