/*
 * Checks settleLines, which turns the win codes of the played lines and the bet per line into one
 * tally of coins, free spins and two flags. An ordinary code pays itself times the bet, and the
 * lines add up. Some codes give free spins instead of or besides coins, and a machine's jackpot
 * code pays its own value, without the bet, at the top bet only. Classic at bet 3 pays ordinary
 * codes from a table of its own.
 */
#include "rules/Settlement.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/TVRConfig.h"

namespace {

struct Case {
    int machine;
    int bet;
    std::vector<int> codes;  // line 1 first
    int win;
    int freeSpins;
    bool jackpot;
};

// Animal at bet 5 with codes 20, 11, 30 pays 20 x 5 + 30 x 5 = 250, while the 11 adds free spins
// but no coins. Code 13 pays twice the bet, so Pirates at 15 gets 30. Classic's code 50 at bet 3
// pays 180 where plain multiplying would give 150.
const Case kCases[] = {
    // Classic: free spins by the bet, 13 sets the win, ordinary codes x bet,
    // the bet-3 table.
    {LEVEL_CLASSIC, 2, {11}, 0, 2, false},
    {LEVEL_CLASSIC, 1, {111}, 0, 2, false},
    {LEVEL_CLASSIC, 3, {13}, 6, 3, false},
    {LEVEL_CLASSIC, 2, {100}, 200, 0, false},
    {LEVEL_CLASSIC, 3, {50}, 180, 0, false},
    {LEVEL_CLASSIC, 3, {80}, 300, 0, false},
    {LEVEL_CLASSIC, 3, {100}, 360, 0, false},
    {LEVEL_CLASSIC, 3, {150}, 500, 0, false},
    {LEVEL_CLASSIC, 3, {160}, 600, 0, false},
    {LEVEL_CLASSIC, 3, {20}, 80, 0, false},
    {LEVEL_CLASSIC, 3, {0}, 0, 0, false},
    {LEVEL_CLASSIC, 3, {1200}, 4800, 0, false},
    // Fruit: free spins only at 2, 3, 5; 12 and 13 pay at every bet; the
    // jackpot only at 5.
    {LEVEL_FRUIT, 1, {11}, 0, 0, false},
    {LEVEL_FRUIT, 2, {11}, 0, 1, false},
    {LEVEL_FRUIT, 3, {11}, 0, 2, false},
    {LEVEL_FRUIT, 5, {11}, 0, 3, false},
    {LEVEL_FRUIT, 5, {111}, 0, 4, false},
    {LEVEL_FRUIT, 1, {111}, 0, 0, false},
    {LEVEL_FRUIT, 1, {12}, 1, 0, false},
    {LEVEL_FRUIT, 3, {12}, 3, 2, false},
    {LEVEL_FRUIT, 1, {13}, 2, 0, false},
    {LEVEL_FRUIT, 5, {13}, 10, 3, false},
    {LEVEL_FRUIT, 3, {1200}, 0, 0, false},
    {LEVEL_FRUIT, 5, {1200}, 1200, 0, true},
    {LEVEL_FRUIT, 3, {40}, 120, 0, false},
    // Animal: 12 is ordinary, 2000 only at 10, several lines add up.
    {LEVEL_ANIMAL, 1, {11}, 0, 0, false},
    {LEVEL_ANIMAL, 10, {11}, 0, 3, false},
    {LEVEL_ANIMAL, 10, {111}, 0, 4, false},
    {LEVEL_ANIMAL, 3, {13}, 6, 2, false},
    {LEVEL_ANIMAL, 2, {12}, 24, 0, false},
    {LEVEL_ANIMAL, 5, {2000}, 0, 0, false},
    {LEVEL_ANIMAL, 10, {2000}, 2000, 0, true},
    {LEVEL_ANIMAL, 5, {20, 0, 20}, 200, 0, false},
    {LEVEL_ANIMAL, 5, {20, 11, 30}, 250, 3, false},
    // Pirates: as Animal with 5000 at 15.
    {LEVEL_PIRATES, 15, {5000, 11}, 5000, 3, true},
    {LEVEL_PIRATES, 10, {5000}, 0, 0, false},
    {LEVEL_PIRATES, 15, {11, 111, 13, 0, 0}, 30, 10, false},
    {LEVEL_PIRATES, 3, {10, 10, 10, 10, 10}, 150, 0, false},
    {LEVEL_PIRATES, 3, {50}, 150, 0, false},
};

TEST(Settlement, AwardTablePerMachine) {
    for (const Case& c : kCases) {
        rules::SettleTally t =
            rules::settleLines(c.machine, c.bet, c.codes.data(), static_cast<int>(c.codes.size()));
        SCOPED_TRACE(testing::Message()
                     << "machine " << c.machine << " bet " << c.bet << " first code " << c.codes[0]);
        EXPECT_EQ(t.win, c.win);
        EXPECT_EQ(t.freeSpins, c.freeSpins);
        // The flag must be set exactly when free spins were won, so the table needs no column for
        // it.
        EXPECT_EQ(t.freeSpinFlag, c.freeSpins > 0);
        EXPECT_EQ(t.jackpotFlag, c.jackpot);
    }
}

// Two lines of 2000000000 at bet 15 go far beyond a 32-bit int. The win must stop at 2147483647,
// since a wrapped sum could turn negative and take coins away.
TEST(Settlement, WinsStayInRange) {
    const int huge[] = {2000000000, 2000000000};
    EXPECT_EQ(rules::settleLines(LEVEL_PIRATES, 15, huge, 2).win, 2147483647);
    EXPECT_EQ(rules::classicBet3Pay(1000000000), 2147483647);
}

}  // namespace
