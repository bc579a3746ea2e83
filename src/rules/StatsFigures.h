#pragma once
// The statistics dialog's eleven figures: which label shows which value of
// the player record, today's in one colour and the all-time ones in another.
// Pure.
#include <array>

namespace rules {

// The player-record values the dialog shows.
struct StatsRecord {
    int highScore = 0;
    int coins = 0;  // the balance, shown as today's and as the all-time coins
    int playCountToday = 0;
    int coinWinLoseToday = 0;
    int freeSpinToday = 0;
    int jackpotToday = 0;
    int playCountHistory = 0;
    int coinWinLoseHistory = 0;
    int freeSpinHistory = 0;
    int jackpotHistory = 0;
};

struct StatsFigure {
    const char* label;  // the label's node name in the dialog
    int value;
    bool today;  // today's colour (the high score counts as today's)
};

constexpr int kStatsFigureCount = 11;

// The figures, top to bottom: the high score, today's five, the five all-time.
std::array<StatsFigure, kStatsFigureCount> statsFigures(const StatsRecord& record);

}  // namespace rules
