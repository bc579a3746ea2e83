#pragma once
// The machine part of a machine's restore text: eleven fields joined by ","
// (the coins-per-line, win, line and total-bet meters' texts; the coin, line,
// max-bet and spin buttons' enabled states as "1"/"0"; free spins owed, bet
// per line, lines). The reel parts follow it, "#"-separated, and belong to
// the reels. Pure; any thread.
#include <string>

namespace rules {

struct MachinePart {
    std::string coinText = "1";
    std::string wonText = "0";
    std::string lineText = "1";
    std::string betText = "1";
    bool coinEnabled = true;
    bool lineEnabled = false;
    bool betMaxEnabled = true;
    bool spinEnabled = true;
    int freeSpinsLeft = 0;
    int betPerLine = 1;
    int lineCount = 1;
};

// The eleven fields; the line button's state is written "0" on machines
// without a line button, free spins below 1 as "0".
std::string formatMachinePart(int machine, const MachinePart& part);

// Reads a machine part written for `machine`. False, with out untouched and
// why naming the fault, for fewer than eleven fields, a coins-per-line meter
// (field 1) or a bet per line (field 10) that is not a step of the machine's
// bet button (the meter must be plain digits), lines outside 1 … its maximum
// lines, or a negative free-spin count. Numbers read as decimal integers (leading spaces,
// a sign, digits up to the first non-digit, 0 when none).
bool parseMachinePart(int machine, const std::string& text, MachinePart& out, std::string* why = nullptr);

}  // namespace rules
