/*
 * Pins how a reel stop fills three visible rows, how strip positions become symbol ids, and how
 * three reels' rows are joined into the texts of the lines. The last two are also run on engine
 * arrays, where the ids from one call feed the next as reels. Plain fields and engine arrays must
 * give the same texts.
 */
#include "rules/SpinLines.h"

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "engine/Value.h"

using rules::Fields;
using rules::ReelRows;

// Symbols and blanks alternate, so a symbol on the middle row has a blank on both sides. On the
// top row, symbol 5 leaves 4 at the bottom; on the bottom row it leaves 6 at the top. Past the
// ends, 12 is followed by 1 and 1 is preceded by 12.
TEST(SpinLines, RowsOfAStopWrapRoundTheStrip) {
    struct Case {
        int k, pos;
        ReelRows rows;
    };
    const int m = 12;
    const Case cases[] = {
        {5, 1, {0, 5, 0}},   {5, 0, {5, 0, 4}}, {5, 2, {6, 0, 5}},    {1, 0, {1, 0, 12}},
        {12, 2, {1, 0, 12}}, {1, 2, {2, 0, 1}}, {12, 0, {12, 0, 11}}, {12, 1, {0, 12, 0}},
    };
    for (const Case& c : cases) {
        ReelRows rows{};
        ASSERT_TRUE(rules::rowsForStop(m, c.k, c.pos, rows)) << c.k << "/" << c.pos;
        EXPECT_EQ(rows, c.rows) << "symbol " << c.k << " on row " << c.pos;
    }
    // The sevens show that a refused stop writes nothing to the caller's rows.
    ReelRows untouched{7, 7, 7};
    EXPECT_FALSE(rules::rowsForStop(m, 13, 1, untouched));
    EXPECT_FALSE(rules::rowsForStop(m, 0, 1, untouched));
    EXPECT_FALSE(rules::rowsForStop(m, 3, 3, untouched));
    EXPECT_FALSE(rules::rowsForStop(0, 1, 1, untouched));
    EXPECT_EQ(untouched, (ReelRows{7, 7, 7}));
}

TEST(SpinLines, LinesReadRowsInTheirOrder) {
    Fields r1{"a1", "b1", "c1"}, r2{"a2", "b2", "c2"}, r3{"a3", "b3", "c3"};
    auto lines = rules::getSpinString(5, &r1, &r2, &r3);
    EXPECT_EQ(lines, (std::vector<std::string>{"b1,b2,b3", "a1,a2,a3", "c1,c2,c3", "a1,b2,c3", "c1,b2,a3"}));
    // Animal with three lines: middle, top, bottom.
    EXPECT_EQ(rules::getSpinString(3, &r1, &r2, &r3),
              (std::vector<std::string>{"b1,b2,b3", "a1,a2,a3", "c1,c2,c3"}));
    // A missing reel reads "0" on every line; lines above 5 read the middle row.
    EXPECT_EQ(rules::getSpinString(2, &r1, nullptr, &r3), (std::vector<std::string>{"b1,0,b3", "a1,0,a3"}));
    EXPECT_EQ(rules::getSpinString(7, &r1, &r2, &r3)[6], "b1,b2,b3");
    EXPECT_TRUE(rules::getSpinString(0, &r1, &r2, &r3).empty());
}

TEST(SpinLines, EngineFormsOfTheSceneConversions) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    const MachineTable& classic = config->classicTable;
    ASSERT_EQ(classic.m, 12);
    // Classic: position 1 is the bell (id 12), 12 the wild (id 6); 0 and off-strip stay "0".
    EXPECT_EQ(rules::changedIndexToId(classic, Fields{"1", "0", "12"}), (Fields{"12", "0", "6"}));
    EXPECT_EQ(rules::changedIndexToId(classic, Fields{"13", "-1", "x"}), (Fields{"0", "0", "0"}));
    // Fields that are not there count as "0", so the result still has three.
    EXPECT_EQ(rules::changedIndexToId(classic, Fields{"5"}), (Fields{"4", "0", "0"}));

    eng::Array* ids = rules::changedIndexToId(classic, rules::arrayOf({"0", "5", "0"}));
    ASSERT_EQ(ids->count(), 3u);
    EXPECT_EQ(ids->stringAtIndex(1)->str(), "4");
    // With no reel at all the result is null, whereas a single missing reel still gives lines.
    EXPECT_EQ(rules::getSpinString(1, static_cast<eng::Array*>(nullptr), nullptr, nullptr), nullptr);
    eng::Array* lines = rules::getSpinString(1, ids, nullptr, ids);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->count(), 1u);
    EXPECT_EQ(lines->stringAtIndex(0)->str(), "4,0,4");
    eng::AutoreleasePool::current().drain();
}
