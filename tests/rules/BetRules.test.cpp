/*
 * Checks the betting rules as plain functions of machine, bet, lines and balance, with no game
 * objects or state carried between tests. One test walks the bet and line steps until they wrap to
 * 1. The other two run tables of cases through the button states and the shake spin, so a new rule
 * or boundary is covered by adding a row.
 */
#include "rules/BetRules.h"

#include <gtest/gtest.h>

#include <vector>

#include "rules/TVRConfig.h"

namespace {

// Collects the bets that follow `from`, which is itself left out, up to and including the wrap to
// 1. From 1 on Fruit that gives 2, 3, 5, 1.
std::vector<int> betCycle(int machine, int from) {
    std::vector<int> seen;
    int b = from;
    // The step comes before the test because callers start at 1, which would otherwise end the
    // loop at once. The limit of 20 entries stops a sequence that never returns to 1.
    do {
        b = rules::nextBet(machine, b);
        seen.push_back(b);
    } while (b != 1 && seen.size() < 20);
    return seen;
}

TEST(BetRules, BetAndLineSequences) {
    EXPECT_EQ(betCycle(LEVEL_CLASSIC, 1), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(betCycle(LEVEL_FRUIT, 1), (std::vector<int>{2, 3, 5, 1}));
    EXPECT_EQ(betCycle(LEVEL_ANIMAL, 1), (std::vector<int>{2, 3, 5, 10, 1}));
    EXPECT_EQ(betCycle(LEVEL_PIRATES, 1), (std::vector<int>{2, 3, 5, 10, 15, 1}));
    EXPECT_EQ(rules::nextBet(LEVEL_ANIMAL, 4), 5);  // only a restored bet can be 4
    EXPECT_EQ(rules::nextBet(LEVEL_HOME, 3), 1);    // any other machine plays as Classic
    EXPECT_EQ(rules::nextLineCount(LEVEL_PIRATES, 4), 5);
    EXPECT_EQ(rules::nextLineCount(LEVEL_PIRATES, 5), 1);
    EXPECT_EQ(rules::nextLineCount(LEVEL_ANIMAL, 3), 1);
    EXPECT_EQ(rules::nextLineCount(LEVEL_CLASSIC, 1), 1);
    EXPECT_EQ(rules::maxBetFor(LEVEL_PIRATES) * rules::maxLinesFor(LEVEL_PIRATES), 75);
}

TEST(BetRules, ButtonStatesByBalance) {
    struct Case {
        int machine;
        bool inFree;
        int left;
        bool showing;
        int balance, bet, lines;
        bool coin, line, betMax, spin;
    };
    // Spin needs bet times lines within the balance: with 20 coins, 5 x 5 = 25 is refused and 5 x
    // 4 = 20 passes. The maximum bet button needs the machine's full stake, 75 on Pirates and 3 on
    // Classic, whatever the current bet.
    const Case cases[] = {
        {LEVEL_PIRATES, false, 0, false, 20, 5, 5, true, true, false, false},
        {LEVEL_PIRATES, false, 0, false, 20, 5, 4, true, true, false, true},
        {LEVEL_PIRATES, false, 0, false, 74, 1, 1, true, true, false, true},
        {LEVEL_PIRATES, false, 0, false, 75, 15, 5, true, true, true, true},
        {LEVEL_PIRATES, true, 2, false, 0, 15, 5, false, false, false, true},
        {LEVEL_PIRATES, true, 2, true, 0, 15, 5, false, false, false, false},
        {LEVEL_CLASSIC, false, 0, false, 3, 3, 1, true, false, true, true},
        {LEVEL_CLASSIC, false, 0, false, 2, 3, 1, true, false, false, false},
        // Free spins owed outside free-spin mode do not disable the bet buttons.
        {LEVEL_ANIMAL, false, 3, false, 0, 1, 1, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << " balance " << c.balance << " bet "
                                        << c.bet << "x" << c.lines);
        rules::ButtonStates s =
            rules::buttonStates(c.machine, c.inFree, c.left, c.showing, c.balance, c.bet, c.lines);
        EXPECT_EQ(s.coin, c.coin);
        EXPECT_EQ(s.line, c.line);
        EXPECT_EQ(s.betMax, c.betMax);
        EXPECT_EQ(s.spin, c.spin);
    }
}

TEST(BetRules, AShakeSpinsAtTheMachinesMaximumWhenTheBalanceCoversIt) {
    struct Case {
        int machine;
        bool inFree;
        int bet, lines, balance;
        bool spins;
    };
    // A paid shake never falls back to the current bet: Classic at 2 x 1 with 2 coins could pay
    // that stake, yet is refused because the maximum costs 3.
    const Case cases[] = {
        // Pirates' maximum is 15 x 5 = 75: exactly the balance spins and leaves 0.
        {LEVEL_PIRATES, false, 1, 1, 75, true},
        {LEVEL_PIRATES, false, 1, 1, 74, false},
        {LEVEL_CLASSIC, false, 1, 1, 3, true},
        {LEVEL_CLASSIC, false, 2, 1, 2, false},
        {LEVEL_CLASSIC, false, 1, 1, 0, false},
        // Free spins: below the maximum bet on both counts nothing happens.
        {LEVEL_CLASSIC, true, 2, 1, 100, false},
        {LEVEL_CLASSIC, true, 3, 1, 100, true},
        {LEVEL_PIRATES, true, 10, 5, 100, false},
        {LEVEL_PIRATES, true, 15, 1, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "machine " << c.machine << (c.inFree ? " free" : "") << " bet "
                                        << c.bet << "x" << c.lines << " balance " << c.balance);
        const rules::ShakeSpin s = rules::shakeSpin(c.machine, c.inFree, c.bet, c.lines, c.balance);
        EXPECT_EQ(s.spins, c.spins);
        // The stake is compared only when a spin is due; a refused shake's bet and lines are left
        // unchecked.
        if (s.spins) {
            EXPECT_EQ(s.bet, rules::maxBetFor(c.machine));
            EXPECT_EQ(s.lines, rules::maxLinesFor(c.machine));
        }
    }
}

}  // namespace
