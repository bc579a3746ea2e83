// The bright-symbol rule at the bets around each boundary, including bets the
// bet button never offers (a restored bet can be anything from 1 to the maximum).
#include "rules/BrightSymbol.h"

#include <gtest/gtest.h>

#include "rules/LevelIndex.h"

namespace {

TEST(BrightSymbol, JackpotsOnlyAtTheMaximumBetAndLowSymbolsOnlyAboveTheirBet) {
    struct Case {
        int machine, id, bet;
        bool bright;
    };
    const Case cases[] = {
        // Jackpot symbols: the maximum bet exactly.
        {LEVEL_FRUIT, 8, 3, false},
        {LEVEL_FRUIT, 8, 4, false},
        {LEVEL_FRUIT, 8, 5, true},
        {LEVEL_FRUIT, 8, 6, false},
        {LEVEL_ANIMAL, 9, 5, false},
        {LEVEL_ANIMAL, 9, 9, false},
        {LEVEL_ANIMAL, 9, 10, true},
        {LEVEL_ANIMAL, 9, 11, false},
        {LEVEL_PIRATES, 9, 10, false},
        {LEVEL_PIRATES, 9, 14, false},
        {LEVEL_PIRATES, 9, 15, true},
        {LEVEL_PIRATES, 9, 16, false},
        // The low symbols: strictly above their bet.
        {LEVEL_FRUIT, 6, 1, false},
        {LEVEL_FRUIT, 6, 2, true},
        {LEVEL_ANIMAL, 8, 2, false},
        {LEVEL_ANIMAL, 8, 3, true},
        {LEVEL_PIRATES, 8, 3, false},
        {LEVEL_PIRATES, 8, 4, true},
        // Every other symbol, and every symbol of Classic, at any bet; one
        // machine's special ids mean nothing on another.
        {LEVEL_FRUIT, 9, 1, true},
        {LEVEL_ANIMAL, 6, 1, true},
        {LEVEL_PIRATES, 6, 1, true},
        {LEVEL_CLASSIC, 8, 1, true},
        {LEVEL_CLASSIC, 9, 1, true},
        {LEVEL_HOME, 8, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::shownBright(c.machine, c.id, c.bet), c.bright)
            << "machine " << c.machine << ", id " << c.id << " at bet " << c.bet;
}

}  // namespace
