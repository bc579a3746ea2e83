#pragma once
// What a settled spin is worth: each played line's award code (WinGold) turned
// into coins, free spins and the jackpot flag by the machine's rule at the bet
// per line. Plain values, no allocation; the machine screen and the simulator
// both settle through settleLines.
namespace rules {

struct SettleTally {
    int win = 0;        // coins won by the spin
    int freeSpins = 0;  // free spins granted
    bool freeSpinFlag = false;
    bool jackpotFlag = false;
};

// Classic at bet 3, ordinary codes: 50 pays 180, 80 300, 100 360, 150 500,
// 160 600, any other code 4 x code.
int classicBet3Pay(int code);

// Applies one line's code at bet per line `bet` to the tally (Classic and
// Fruit set the win, Animal and Pirates add to it).
void applyAward(int machine, int code, int bet, SettleTally& tally);

// The whole settlement of lineCount lines (codes line 1 first).
SettleTally settleLines(int machine, int bet, const int* lineCodes, int lineCount);

}  // namespace rules
