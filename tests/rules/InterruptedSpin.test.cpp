/*
 * Checks the comma-separated text that records a spin in progress, and the settling of such a spin
 * into its machine's restore text. The first test formats, parses and formats again, then feeds in
 * damaged texts. The second turns a spin's codes into a tally with settleInterrupted, passes spin
 * and tally to settledMachinePart, and reads the outcome back with parseMachinePart, so the
 * settled text must be one the machine's own parser accepts.
 */
#include "rules/InterruptedSpin.h"

#include <gtest/gtest.h>

#include "rules/MachineRestoreText.h"
#include "rules/TVRConfig.h"

namespace {

TEST(InterruptedSpin, RoundTripAndDamagedTexts) {
    rules::InterruptedSpin s;
    s.machine = LEVEL_PIRATES;
    s.bet = 10;
    s.lines = 3;
    s.pressedAt = 1766620800;
    // One code per line played: with lines at 3, exactly codes[0] to codes[2] follow the four
    // leading fields in the text.
    s.codes[0] = 0;
    s.codes[1] = 11;
    s.codes[2] = 100;
    const std::string text = rules::formatInterruptedSpin(s);
    EXPECT_EQ(text, "5,10,3,1766620800,0,11,100");
    rules::InterruptedSpin back;
    ASSERT_TRUE(rules::parseInterruptedSpin(text, back));
    EXPECT_EQ(rules::formatInterruptedSpin(back), text);

    // The number of codes must equal the line count, so three lines with two or four codes are
    // refused. Bets and lines must suit the machine: 3,4,1 asks for a bet Fruit lacks. The last
    // entry is 2^32 + 2, which a parser narrowing to 32 bits would take for machine 2.
    for (const char* bad :
         {"", "5,10,3", "5,10,3,1766620800,0,11", "5,10,3,1766620800,0,11,100,7", "6,1,1,0,0", "1,1,1,0,0",
          "3,4,1,0,0", "5,16,1,0,0", "5,0,1,0,0", "2,1,2,0,0,0", "5,1,0,0", "2,1,1,-5,0", "2,1,1,0,-1",
          "2,1,1,0,1000001", "2,1,1,0,1e3", "2, 1,1,0,0", "2,1,1,0,", "4294967298,1,1,0,0"}) {
        SCOPED_TRACE(bad);
        rules::InterruptedSpin out;
        // A marker value: if the parser wrote fields before finding the fault, 77 would be gone.
        out.bet = 77;
        std::string why;
        EXPECT_FALSE(rules::parseInterruptedSpin(bad, out, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(out.bet, 77);
    }
}

TEST(InterruptedSpin, TheRestoreTextShowsTheWinAndOwesTheFreeSpins) {
    rules::InterruptedSpin s;
    s.machine = LEVEL_FRUIT;
    s.bet = 3;
    s.lines = 1;
    s.codes[0] = 11;  // Fruit at bet 3: two free spins
    const rules::SettleTally t = rules::settleInterrupted(s);
    EXPECT_EQ(t.freeSpins, 2);
    rules::MachinePart p;
    // None owed before: they bet the spin's bet.
    ASSERT_TRUE(
        rules::parseMachinePart(LEVEL_FRUIT, rules::settledMachinePart("5,0,1,5,1,0,1,1,0,3,1", s, t), p));
    // The ninth field held 0 and the code adds two. The meter goes from 5 to 3 because free spins
    // are played at the meter's bet, and these were won at 3.
    EXPECT_EQ(p.freeSpinsLeft, 2);
    EXPECT_EQ(p.coinText, "3");
    EXPECT_EQ(p.wonText, "0");
    // Some owed at bet 2 already: they add up, at that bet.
    ASSERT_TRUE(
        rules::parseMachinePart(LEVEL_FRUIT, rules::settledMachinePart("2,0,1,5,1,0,1,1,4,3,1", s, t), p));
    // 4 owed + 2 won = 6; the meter keeps 2 although the spin itself was bet at 3.
    EXPECT_EQ(p.freeSpinsLeft, 6);
    EXPECT_EQ(p.coinText, "2");
    // No restore text, or a refused one: one at the spin's bet.
    for (const char* part : {"", "garbage"}) {
        ASSERT_TRUE(rules::parseMachinePart(LEVEL_FRUIT, rules::settledMachinePart(part, s, t), p)) << part;
        EXPECT_EQ(p.betPerLine, 3);
        EXPECT_EQ(p.freeSpinsLeft, 2);
    }
    s.codes[0] = 100;  // a plain win, on the meter
    const rules::SettleTally w = rules::settleInterrupted(s);
    ASSERT_TRUE(rules::parseMachinePart(LEVEL_FRUIT, rules::settledMachinePart("", s, w), p));
    EXPECT_EQ(p.wonText, std::to_string(w.win));
}

}  // namespace
