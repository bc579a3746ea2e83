/*
 * Checks that experience is exchanged in whole coins and the remainder kept: at 100 per coin, 1234
 * gives 12 and leaves 34.
 */
#include "rules/ExpExchange.h"

#include <gtest/gtest.h>

TEST(ExpExchange, WholeCoinsOnlyTheRemainderStays) {
    struct Case {
        int exp, coins, rest;
        bool can;
    };
    const Case cases[] = {{99, 0, 99, false}, {100, 1, 0, true}, {1234, 12, 34, true}, {-5, 0, -5, false}};
    for (const Case& c : cases) {
        rules::ExpExchange r = rules::exchangeExp(c.exp, 100);
        EXPECT_EQ(rules::canExchangeExp(c.exp, 100), c.can) << c.exp;
        EXPECT_EQ(r.coins, c.coins) << c.exp;
        EXPECT_EQ(r.restExp, c.rest) << c.exp;
    }
    // A price of 0 is refused however much experience there is.
    EXPECT_FALSE(rules::canExchangeExp(500, 0));
}
