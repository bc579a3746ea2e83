#pragma once
// A calculator for the machine design, kept apart from the game: it mirrors the
// game's line matching on plain strings and settles each line's code through
// the game's own rules (rules/Settlement.h), so that the returns of a
// paytable can be enumerated exactly.
#include <string>
#include <vector>

#include "rules/TVRConfig.h"

namespace machinemath {

using Fields = std::vector<std::string>;

// A machine as the calculator sees it.
struct Machine {
    std::string name;
    int level = 0;
    int drawn = 0;                 // strip elements the base draw picks from (0 … drawn - 1)
    std::vector<std::string> ids;  // symbol id per strip element
    std::vector<std::string> names;
    std::vector<Fields> rows;  // paytable rows split at ","
    std::vector<int> bets;     // bet-per-line sequence
    int maxLines = 1;
};

Machine fromTable(const std::string& name, int level, const MachineTable& t);

// The text test of one row against a line (or an earlier row's four fields).
bool comparison(const Fields& line, const Fields& row);

// The award sum of a line; paying receives the indices of the rows that paid.
int winGold(const Fields& line, const std::vector<Fields>& rows, std::vector<size_t>* paying = nullptr);

// One reel at rest: ids on the top, middle and bottom rows ("0" for none).
struct ReelPicture {
    std::string row[3];
};
// stopRow 1 top, 2 middle, 3 bottom, as the steering gives it.
ReelPicture picture(const Machine& m, int element, int stopRow);

// The three rows (0 top, 1 middle, 2 bottom) a pay line passes through.
const int* lineRows(int line);

// Settles one spin: all played lines, the machine's rules.
struct SpinResult {
    long long win = 0;
    int freeSpins = 0;
    bool jackpot = false;
    bool freeFlag = false;
    std::vector<int> codes;
};
SpinResult settle(const Machine& m, const ReelPicture (&reels)[3], int bet, int lines);

// Exact expectation over the base draw (each reel: every element, top or middle row).
struct Returns {
    double coinReturn = 0;  // expected coins won / stake, free spins not counted
    double freeSpinsPerSpin = 0;
    double totalReturn = 0;  // with every free spin played at the same stake
    double hitRate = 0;      // spins that win coins or free spins
    double jackpotRate = 0;
};
Returns enumerate(const Machine& m, int bet, int lines);

}  // namespace machinemath
