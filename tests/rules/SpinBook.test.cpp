/*
 * Books spins on a plain play state and record and checks the figures that come out. A press takes
 * the stake, a settlement pays the win and counts the spin, and both write to the same record. The
 * time is passed in as an argument, which lets the tests place a booking inside the record's day
 * or past its end.
 */
#include "rules/SpinBook.h"

#include <gtest/gtest.h>

#include "rules/TVRConfig.h"

namespace {

constexpr int64_t kDay = 1000000;

struct SpinBookTest : testing::Test {
    rules::PlayState play;
    rules::RecordFigures rec;
    void SetUp() override {
        play.machine = LEVEL_PIRATES;
        play.betPerLine = 5;
        play.lineCount = 3;
        play.shownBet = 5;
        rec.coins = 100;
        rec.dayStart = kDay;
        rec.heightScores = 100;
    }
};

// The stake is 5 on each of 3 lines, 15 in all, while experience grows by the bet of one line, 5.
// Income and award count rise with a stake and fall with a win, opposite to the player's balance.
TEST_F(SpinBookTest, PaidPressChargesEverything) {
    rules::PressOutcome o = rules::bookSpinPress(play, rec, kDay + 10);
    EXPECT_TRUE(o.paid);
    EXPECT_EQ(o.stake, 15);
    EXPECT_EQ(rec.coins, 85);
    EXPECT_EQ(rec.income, 15);
    EXPECT_EQ(rec.awardCount, 15);
    EXPECT_EQ(rec.coinWinLoseToday, -15);
    EXPECT_EQ(rec.coinWinLoseHistory, -15);
    EXPECT_EQ(rec.exp, 5);
}

// The bet starts at 5 and the shown bet is 10, so the 10 experience and the new bet per line prove
// that the press took the shown one.
TEST_F(SpinBookTest, LastFreeSpinCostsNothingAndEndsTheMode) {
    play.inFreeSpins = true;
    play.freeSpinsLeft = 1;
    play.shownBet = 10;  // the meter's text is what a free spin bets
    rules::PressOutcome o = rules::bookSpinPress(play, rec, kDay + 10);
    EXPECT_FALSE(o.paid);
    EXPECT_TRUE(o.freeSpinsEnded);
    EXPECT_FALSE(play.inFreeSpins);
    EXPECT_EQ(play.freeSpinsLeft, 0);
    EXPECT_EQ(play.betPerLine, 10);
    EXPECT_EQ(rec.coins, 100);
    EXPECT_EQ(rec.coinWinLoseToday, 0);
    EXPECT_EQ(rec.coinWinLoseHistory, 0);
    EXPECT_EQ(rec.exp, 10);
}

TEST_F(SpinBookTest, SettlementPaysAndCounts) {
    rules::SettleTally t{40, 3, true, false};
    rules::bookSettlement(play, rec, t, kDay + 10);
    EXPECT_EQ(play.freeSpinsLeft, 3);
    EXPECT_EQ(play.freeSpinsWon, 3);
    EXPECT_EQ(rec.coins, 140);
    EXPECT_EQ(rec.heightScores, 140);
    EXPECT_EQ(rec.income, -40);
    EXPECT_EQ(rec.awardCount, -40);
    EXPECT_EQ(rec.freeSpinToday, 1);
    EXPECT_EQ(rec.playCountToday, 1);
    EXPECT_EQ(rec.coinWinLoseToday, 40);
    EXPECT_EQ(rec.freeSpinHistory, 1);
    EXPECT_EQ(rec.playCountHistory, 1);
    EXPECT_EQ(rec.coinWinLoseHistory, 40);
}

TEST_F(SpinBookTest, JackpotWithFreeSpinsCountsBothTodayAndEntersFreeSpins) {
    rules::SettleTally t{5000, 3, true, true};
    rules::bookSettlement(play, rec, t, kDay + 10);
    EXPECT_EQ(rec.freeSpinToday, 1);
    EXPECT_EQ(rec.jackpotToday, 1);
    EXPECT_EQ(rec.freeSpinHistory, 1);  // all-time counts only the free spin
    EXPECT_EQ(rec.jackpotHistory, 0);
    EXPECT_TRUE(rules::entersFreeSpins(t));
    EXPECT_FALSE(rules::entersFreeSpins(rules::SettleTally{5000, 0, false, true}));
}

// Neither booking moves the day's start, so today's figures restart instead of adding up: the old
// loss of 70 is dropped and leaves -15, then the win of 20 leaves 20 and not 5. At 86399 seconds
// the day still runs, and the count goes from 1 to 2.
TEST_F(SpinBookTest, ADayOldStartCountsAsAFreshDay) {
    rec.playCountToday = 9;
    rec.coinWinLoseToday = -70;
    const int64_t later = kDay + 86400;
    rules::bookSpinPress(play, rec, later);
    EXPECT_EQ(rec.coinWinLoseToday, -15);
    rules::bookSettlement(play, rec, rules::SettleTally{20, 0, false, false}, later);
    EXPECT_EQ(rec.playCountToday, 1);
    EXPECT_EQ(rec.coinWinLoseToday, 20);
    rules::bookSettlement(play, rec, rules::SettleTally{0, 0, false, false}, later + 5);
    EXPECT_EQ(rec.playCountToday, 1) << "every spin is a fresh day until the start moves";
    rules::bookSettlement(play, rec, rules::SettleTally{0, 0, false, false}, kDay + 86399);
    EXPECT_EQ(rec.playCountToday, 2);
}

TEST(SpinBook, OutOfCoinsOpensOnceWithTheReelsStillTheBalanceGoneAndNoFreeSpinsOwed) {
    struct Case {
        bool stopped;
        int balance;
        bool shown;
        int freeLeft;
        bool due;
    };
    // Each row that is not due differs from the first in one value only, so each condition is seen
    // to block by itself. A balance below zero counts as gone too.
    const Case cases[] = {
        {true, 0, false, 0, true},   {true, 1, false, 0, false}, {true, -3, false, 0, true},
        {false, 0, false, 0, false}, {true, 0, true, 0, false},  {true, 0, false, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::outOfCoinsDue(c.stopped, c.balance, c.shown, c.freeLeft), c.due)
            << c.stopped << " " << c.balance << " " << c.shown << " " << c.freeLeft;
}

}  // namespace
