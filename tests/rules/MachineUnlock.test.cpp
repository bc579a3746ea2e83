/*
 * Checks that unlockPrice gives 0 for the numbers just outside 3 to 5, and that unlockShortfall
 * never drops below 0 while a negative balance widens it: 9700 + 10 = 9710.
 */
#include "rules/MachineUnlock.h"

#include <gtest/gtest.h>

TEST(MachineUnlock, PricesAndTheShortfall) {
    EXPECT_EQ(rules::unlockPrice(3), 5500);
    EXPECT_EQ(rules::unlockPrice(4), 9700);
    EXPECT_EQ(rules::unlockPrice(5), 13000);
    EXPECT_EQ(rules::unlockPrice(2), 0);
    EXPECT_EQ(rules::unlockPrice(6), 0);
    EXPECT_EQ(rules::unlockShortfall(5500, 5500), 0);  // exactly the price: unlocks
    EXPECT_EQ(rules::unlockShortfall(5499, 5500), 1);  // one coin short
    EXPECT_EQ(rules::unlockShortfall(20000, 13000), 0);
    EXPECT_EQ(rules::unlockShortfall(-10, 9700), 9710);
}
