/*
 * Fills a record with distinct values and checks the list of figures made from it, each entry a
 * label name, a value and a flag that tells today's figures from the all-time ones.
 */
#include "rules/StatsFigures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StatsFigures, EachLabelShowsItsOwnRecordValueInItsOwnColour) {
    // Every value distinct, so a label showing another's value is seen.
    rules::StatsRecord r;
    r.highScore = 101;
    r.coins = 102;
    r.playCountToday = 103;
    r.coinWinLoseToday = -104;
    r.freeSpinToday = 105;
    r.jackpotToday = 106;
    r.playCountHistory = 107;
    r.coinWinLoseHistory = -108;
    r.freeSpinHistory = 109;
    r.jackpotHistory = 110;
    struct Want {
        const char* label;
        int value;
        bool today;
    };
    // The order counts, since entries are compared by index. The balance, 102, is expected twice,
    // once under today and once under history, because the record has a single coins value for
    // both.
    const Want want[rules::kStatsFigureCount] = {
        {"hightScoreLabel", 101, true},      {"todayPlayLabel", 103, true},
        {"todayWonLoseLabel", -104, true},   {"todayCurCoinLabel", 102, true},
        {"todayFreeSpinLabel", 105, true},   {"todayJackpotLabel", 106, true},
        {"historyPlayLabel", 107, false},    {"historyWonLoseLabel", -108, false},
        {"historyCurCoinLabel", 102, false}, {"historyFreeSpinLabel", 109, false},
        {"historyJackpotLabel", 110, false},
    };
    const auto figures = rules::statsFigures(r);
    for (int i = 0; i < rules::kStatsFigureCount; ++i) {
        EXPECT_EQ(std::string(figures[i].label), want[i].label) << "figure " << i;
        EXPECT_EQ(figures[i].value, want[i].value) << want[i].label;
        EXPECT_EQ(figures[i].today, want[i].today) << want[i].label;
    }
}

}  // namespace
