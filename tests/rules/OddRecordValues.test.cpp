/*
 * Runs one table of level, experience and balance triples through the check of a saved record and
 * compares the exact text it returns, which is empty when play could have produced the values.
 */
#include "rules/OddRecordValues.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(OddRecordValues, NamesTheFirstValueNoPlayMakes) {
    const rules::LevelThresholds t;
    struct Case {
        int level, exp, balance;
        const char* named;  // "" for none
    };
    // The two long sums sit on either side of the limit: 1000, 2000, 3000 and 14000 make four
    // level-ups and each further 40000 one more, so 996 of them give 1000 and 997 give 1001.
    const Case cases[] = {
        {1, 0, 0, ""},
        {1, 999, INT_MAX, ""},
        {1, 6000, 500, ""},  // several levels at once: play can reach it (a migrated record)
        {6, 39999, 1, ""},
        {0, 0, 0, "level 0 below 1"},
        {-3, 50, 50, "level -3 below 1"},
        {2, -1, 50, "experience -1 below 0"},
        {2, 10, -20, "balance -20 below 0"},
        {1, 1000 + 2000 + 3000 + 14000 + 40000 * 996, 0, ""},  // exactly 1000 level-ups
        {1, 1000 + 2000 + 3000 + 14000 + 40000 * 997, 0,
         "experience 39900000 at level 1 spans more than 1000 levels"},
        {1, INT_MAX, 0, "experience 2147483647 at level 1 spans more than 1000 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.level << " " << c.exp << " " << c.balance);
        EXPECT_EQ(rules::oddRecordValue(c.level, c.exp, c.balance, t), c.named);
    }
}

}  // namespace
