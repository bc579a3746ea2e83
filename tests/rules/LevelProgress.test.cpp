/*
 * Checks that a level-up subtracts the level's threshold and carries the rest over.
 */
#include "rules/LevelProgress.h"

#include <gtest/gtest.h>

TEST(LevelProgress, OneLevelPerCheckAtItsThreshold) {
    rules::LevelThresholds t;
    struct Case {
        int level, exp, newLevel, newExp;
    };
    // Reaching the threshold exactly is enough: level 1 rises at 1000, not 999. Level 2 with 2500
    // pays 2000 and keeps 500.
    const Case cases[] = {
        {1, 999, 1, 999},  {1, 1000, 2, 0},  {2, 2500, 3, 500},    {3, 3000, 4, 0},
        {4, 14000, 5, 0},  {6, 40000, 7, 0}, {6, 90000, 7, 50000},  // one level only
        {9, 40001, 10, 1}, {1, -5, 1, -5},
    };
    for (const Case& c : cases) {
        rules::LevelState s = rules::checkLevelUp({c.level, c.exp}, t);
        EXPECT_EQ(s.level, c.newLevel) << c.level << "/" << c.exp;
        EXPECT_EQ(s.exp, c.newExp) << c.level << "/" << c.exp;
    }
}
