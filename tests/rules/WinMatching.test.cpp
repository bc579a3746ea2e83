/*
 * Pins how pay table rows are matched against a line and how the awards are added up. A row is an
 * award followed by three symbols, where "0" stands for any symbol; a line is three symbols.
 * Comparison decides one row, WinGold sums over the rows in table order, and CanWinGold and
 * CanWinGoldIndex stop at the first match. Because of the skipping rule in WinGold, the order of
 * the rows changes the result.
 */
#include "rules/WinMatching.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Value.h"

using rules::Fields;
using rules::splitText;

namespace {

struct RowCase {
    const char* row;
    const char* line;
    bool matches;
};

}  // namespace

TEST(WinMatching, RowsMatchByContentInAnyOrder) {
    // Each symbol on the line can meet only one in the row: "3,1,1" fails 1,2,3 because nothing
    // meets the 2.
    const RowCase cases[] = {
        {"100,5,5,5", "5,5,5", true},
        {"100,5,5,5", "5,5,0", false},
        {"100,5,5,5", "5,7,5", false},
        {"10,3,0,0", "1,3,2", true},
        {"10,3,0,0", "3,0,7", true},
        {"10,3,0,0", "1,2,4", false},
        {"50,1,2,3", "3,1,2", true},
        {"50,1,2,3", "3,1,1", false},
        {"10,0,0,0", "0,0,0", true},
        // A "0" on the line (no symbol centred) is only met by a wildcard.
        {"10,5,5,0", "5,0,5", true},
        {"10,5,5,5", "5,0,5", false},
        {"10,5,0,0", "0,0,0", false},
        // Text versus value: "05" is not "5" as text, but is as a number.
        {"10,05,0,0", "5,1,1", false},
    };
    for (const RowCase& c : cases) {
        Fields row = splitText(c.row, ','), line = splitText(c.line, ',');
        EXPECT_EQ(rules::Comparison(line, row), c.matches) << c.row << " on " << c.line;
    }
    EXPECT_TRUE(rules::CanComparison(splitText("5,1,1", ','), splitText("10,05,0,0", ',')));
    // The row's 7 is not on the line, so this fails however "00" is read.
    EXPECT_FALSE(rules::CanComparison(splitText("0,1,1", ','), splitText("10,00,7,0", ',')));
}

struct SumCase {
    std::vector<std::string> rows;
    const char* line;
    int sum;
};

// The containment check looks at all four fields of the earlier row, award included: "5,1,2,0"
// pays 5, and that 5 hides the later row for symbol 5. After one skip nothing more is added, so
// the 20 for symbol 7 is lost in the third case.
TEST(WinMatching, WinGoldSkipsRowsContainedInAnEarlierMatch) {
    const SumCase cases[] = {
        {{"100,5,5,5", "10,5,0,0"}, "5,5,5", 100},            // the second is contained in the first
        {{"10,5,0,0", "100,5,5,5"}, "5,5,5", 110},            // the first does not contain three 5s
        {{"30,5,5,0", "10,5,0,0", "20,7,0,0"}, "5,5,7", 30},  // once skipped, all later skip
        {{"5,1,2,0", "10,5,0,0"}, "1,2,5", 5},                // the 5 is found in the first row's award
        {{"10,3,0,0", "20,7,0,0"}, "3,7,1", 30},
        {{"10,3,0,0"}, "1,2,4", 0},
        {{}, "5,5,5", 0},
    };
    for (const SumCase& c : cases) EXPECT_EQ(rules::WinGold(c.line, c.rows), c.sum) << c.line;
}

TEST(WinMatching, CanWinGoldReturnsTheFirstMatchingRowOnly) {
    std::vector<std::string> rows = {"100,5,5,5", "10,5,0,0", "20,7,0,0"};
    EXPECT_EQ(rules::CanWinGold("5,7,5", rows), (Fields{"10", "5", "0", "0"}));
    EXPECT_EQ(rules::CanWinGold("5,5,5", rows), (Fields{"100", "5", "5", "5"}));
    // No match gives four "0" fields rather than an empty list, so the award can be read without a
    // check.
    EXPECT_EQ(rules::CanWinGold("1,2,3", rows), (Fields{"0", "0", "0", "0"}));
    EXPECT_EQ(rules::CanWinGold("1,2,3", {}), (Fields{"0", "0", "0", "0"}));
    // The index counts from zero.
    EXPECT_EQ(rules::CanWinGoldIndex("7,1,1", rows), 2);
}

TEST(WinMatching, AwardSumsAreClampedNotWrapped) {
    // The sum would be 4000000000. The single-5 row must come first: it does not contain two 5s,
    // so both rows count. The other way round the second would be skipped and nothing would
    // overflow.
    EXPECT_EQ(rules::WinGold("5,5,5", {"2000000000,5,0,0", "2000000000,5,5,0"}), 2147483647);
}

TEST(WinMatching, SplitsLikeComponentByChar) {
    EXPECT_EQ(splitText("a,b,", ','), (Fields{"a", "b"}));
    EXPECT_EQ(splitText("a,,b", ','), (Fields{"a", "", "b"}));
    EXPECT_EQ(splitText("", ','), Fields{});
    EXPECT_EQ(splitText(" a ;b", ';'), (Fields{" a ", "b"}));
}

TEST(WinMatching, EngineArrayAdaptersKeepTheTexts) {
    eng::Array* a = rules::arrayOf({"12", "0", "7"});
    ASSERT_EQ(a->count(), 3u);
    EXPECT_EQ(a->stringAtIndex(0)->str(), "12");
    EXPECT_EQ(rules::fieldsOf(a), (Fields{"12", "0", "7"}));
    // A null array reads as no fields.
    EXPECT_EQ(rules::fieldsOf(nullptr), Fields{});
    eng::AutoreleasePool::current().drain();
}
