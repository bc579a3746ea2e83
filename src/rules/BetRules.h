#pragma once
// The machine screen's bet controls as plain values: each machine's maximum
// bet and lines and the steps of the bet and line buttons (from the machine
// table, rules/MachineFacts.h), and which of the four play buttons are
// enabled. The screen and the simulator call these; pure.
namespace rules {

// From the machine table (MachineFacts); any other machine plays as Classic.
// Highest bet per line: 3 Classic, 5 Fruit, 10 Animal, 15 Pirates.
int maxBetFor(int machine);
// Highest line count: 1 Classic and Fruit, 3 Animal, 5 Pirates; others 1.
int maxLinesFor(int machine);
// Animal and Pirates have a line button (and line and total-bet meters).
bool hasLineButton(int machine);

// The bet button's next bet per line from bet: Classic 1, 2, 3; Fruit 1, 2, 3,
// 5; Animal 1, 2, 3, 5, 10; Pirates 1, 2, 3, 5, 10, 15; then back to 1. A bet
// off the sequence steps by one (Animal 4 gives 5).
int nextBet(int machine, int bet);
// Whether bet is one of the machine's bet-button steps (Fruit: 1, 2, 3, 5;
// 4 is not).
bool isButtonBet(int machine, int bet);
// The line button's next count: lines + 1, past the maximum back to 1.
int nextLineCount(int machine, int lines);

struct ButtonStates {
    bool coin = false;
    bool line = false;  // meaningful on machines with a line button only
    bool betMax = false;
    bool spin = false;
};

// In free-spin mode with spins left only spin is enabled (not while the award
// flash runs); otherwise bet and lines are enabled, spin when balance covers
// bet x lines and max-bet when it covers maxBet x maxLines of the machine.
ButtonStates buttonStates(int machine, bool inFreeSpins, int freeSpinsLeft, bool freeSpinShowing, int balance,
                          int bet, int lines);

// What a shake turns into: a spin at the machine's maximum bet and lines when
// the balance covers their product (it may leave 0 coins), else nothing. In
// free spins a bet per line and a line count both below the maximum bet
// refuse it too.
struct ShakeSpin {
    bool spins = false;
    int bet = 0;  // the bet per line and lines to spin at (when spins)
    int lines = 0;
};
ShakeSpin shakeSpin(int machine, bool inFreeSpins, int bet, int lines, int balance);

}  // namespace rules
