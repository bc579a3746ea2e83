/*
 * Lays one player record out as a fixed-order table of label, value and colour flag, copying the
 * numbers unchanged.
 */
#include "rules/StatsFigures.h"

namespace rules {

std::array<StatsFigure, kStatsFigureCount> statsFigures(const StatsRecord& r) {
    // Keep the row count equal to kStatsFigureCount: an extra row fails to compile, but a missing
    // one compiles and leaves a null label at the end.
    return {{
        {"hightScoreLabel", r.highScore, true},
        {"todayPlayLabel", r.playCountToday, true},
        {"todayWonLoseLabel", r.coinWinLoseToday, true},
        {"todayCurCoinLabel", r.coins, true},
        {"todayFreeSpinLabel", r.freeSpinToday, true},
        {"todayJackpotLabel", r.jackpotToday, true},
        {"historyPlayLabel", r.playCountHistory, false},
        {"historyWonLoseLabel", r.coinWinLoseHistory, false},
        {"historyCurCoinLabel", r.coins, false},
        {"historyFreeSpinLabel", r.freeSpinHistory, false},
        {"historyJackpotLabel", r.jackpotHistory, false},
    }};
}

}  // namespace rules
