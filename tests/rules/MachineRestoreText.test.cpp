/*
 * Checks the eleven-field text from which a machine's screen is restored. formatMachinePart writes
 * a MachinePart and parseMachinePart reads it back, both told the machine because its bets, lines
 * and buttons decide what is valid. The tests cover a full round trip, the values corrected on
 * writing, and the texts that must be refused or tolerated on reading.
 */
#include "rules/MachineRestoreText.h"

#include <gtest/gtest.h>

#include "rules/TVRConfig.h"

namespace {

TEST(MachineRestoreText, PiratesRoundTrip) {
    rules::MachinePart p;
    p.coinText = "10";
    p.wonText = "40";
    p.lineText = "3";
    p.betText = "30";
    p.coinEnabled = false;
    p.lineEnabled = false;
    p.betMaxEnabled = false;
    p.spinEnabled = true;
    p.freeSpinsLeft = 2;
    p.betPerLine = 10;
    p.lineCount = 3;
    std::string text = rules::formatMachinePart(LEVEL_PIRATES, p);
    // Four meter texts come first, then the coin, line, bet max and spin buttons as 0 or 1, then
    // the free spins left, the bet per line and the line count.
    EXPECT_EQ(text, "10,40,3,30,0,0,0,1,2,10,3");
    rules::MachinePart back;
    ASSERT_TRUE(rules::parseMachinePart(LEVEL_PIRATES, text, back));
    EXPECT_EQ(rules::formatMachinePart(LEVEL_PIRATES, back), text);
    EXPECT_EQ(back.freeSpinsLeft, 2);
    EXPECT_EQ(back.betPerLine, 10);
    EXPECT_EQ(back.lineCount, 3);
    EXPECT_EQ(back.wonText, "40");
}

// The same part is written for two machines and differs only in the sixth field: Classic has one
// line and gets 0, Animal has three and keeps 1. The -3 free spins are written as 0, since the
// parser refuses a negative count.
TEST(MachineRestoreText, LineButtonWrittenOffWithoutOne) {
    rules::MachinePart p;
    p.lineEnabled = true;
    p.freeSpinsLeft = -3;
    EXPECT_EQ(rules::formatMachinePart(LEVEL_CLASSIC, p), "1,0,1,1,1,0,1,1,0,1,1");
    EXPECT_EQ(rules::formatMachinePart(LEVEL_ANIMAL, p), "1,0,1,1,1,1,1,1,0,1,1");
}

TEST(MachineRestoreText, DamagedTextsRestoreNothing) {
    struct Case {
        int machine;
        const char* text;
        bool accepted;
    };
    // With free spins owed, the first field is the bet they are played at, so it must be one of
    // the machine's bets, in digits only; it may differ from the current bet, as 3 against 5 does.
    // This parser is more lenient than the interrupted spin's: it accepts leading spaces in
    // numbers and ignores fields after the eleventh.
    const Case cases[] = {
        {LEVEL_PIRATES, "10,40,3,30,0,1,0,1,2,10", false},  // ten fields
        {LEVEL_PIRATES, "", false},
        {LEVEL_PIRATES, "1,0,1,1,1,1,1,1,0,16,1", false},    // bet above 15
        {LEVEL_PIRATES, "1,0,1,1,1,1,1,1,0,0,1", false},     // bet 0
        {LEVEL_PIRATES, "1,0,6,1,1,1,1,1,0,1,6", false},     // six lines
        {LEVEL_CLASSIC, "1,0,2,2,1,0,1,1,0,1,2", false},     // Classic plays one line
        {LEVEL_CLASSIC, "1,0,1,1,1,0,1,1,0,x,1", false},     // no number: 0
        {LEVEL_ANIMAL, "1,0,1,1,1,1,1,1,-1,1,1", false},     // negative free spins
        {LEVEL_ANIMAL, "4,0,1,4,1,1,1,1,0,4,1", false},      // bet 4 is not on the bet button
        {LEVEL_FRUIT, "5,0,1,5,1,0,1,1,0,4,1", false},       // nor on Fruit's
        {LEVEL_FRUIT, "999,0,1,5,1,0,1,1,3,5,1", false},     // the meter free spins bet: 999
        {LEVEL_FRUIT, "abc,0,1,5,1,0,1,1,3,5,1", false},     // ... no number
        {LEVEL_FRUIT, "4,0,1,5,1,0,1,1,3,5,1", false},       // ... off the bet button
        {LEVEL_FRUIT, "3x,0,1,5,1,0,1,1,3,5,1", false},      // ... not only digits
        {LEVEL_FRUIT, ",0,1,5,1,0,1,1,3,5,1", false},        // ... empty
        {LEVEL_FRUIT, "3,0,1,5,1,0,1,1,3,5,1", true},        // free spins at 3, bet now 5
        {LEVEL_ANIMAL, "10,0,3,30,1,1,1,1, 3, 10,3", true},  // leading spaces in the numbers
        {LEVEL_FRUIT, "5,0,1,5,1,0,1,1,0,5,1,extra", true},  // more than eleven
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        rules::MachinePart out;
        // Not a bet of any machine, so it can only survive if the parser left the part alone.
        out.betPerLine = 77;
        std::string why;
        EXPECT_EQ(rules::parseMachinePart(c.machine, c.text, out, &why), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(out.betPerLine, 77) << "a refused text leaves the part untouched";
            EXPECT_FALSE(why.empty());
        }
    }
}

}  // namespace
