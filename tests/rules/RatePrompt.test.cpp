/*
 * Checks that the prompt is due at 15 and then after gaps of 30 - 15 = 15, 30, 45 and so on, so 45
 * itself is not due.
 */
#include "rules/RatePrompt.h"

#include <gtest/gtest.h>

TEST(RatePrompt, ShowsOnTheGrowingSeriesOnly) {
    for (int n : {15, 30, 60, 105, 165, 240, 330}) EXPECT_TRUE(rules::ratePromptDue(n)) << n;
    for (int n : {-1, 0, 1, 14, 16, 29, 31, 45, 59, 61, 104, 106, 329})
        EXPECT_FALSE(rules::ratePromptDue(n)) << n;
}
