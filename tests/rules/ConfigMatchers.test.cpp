// TVRConfig's matchers on the engine's strings and arrays, as settlement and
// the highlight call them.
#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/SpinLines.h"
#include "rules/TVRConfig.h"
#include "rules/WinMatching.h"

// Null arguments pay 0, and a line without a win yields a row of four "0" fields, not null, so
// callers can read its fields either way.
TEST(ConfigMatchers, ForwardOnEngineValues) {
    eng::Array* rows = rules::arrayOf({"100,5,5,5", "10,5,0,0", "20,7,0,0"});
    // The line also contains the symbol of "10,5,0,0", yet the full match pays 100 alone, not 110.
    EXPECT_EQ(TVRConfig::WinGold(eng::String::create("5,5,5"), rows), 100);
    // No row matches in full here, so the rows contained in the line add up: 10 for the 5 and 20
    // for the 7.
    EXPECT_EQ(TVRConfig::WinGold(eng::String::create("5,7,1"), rows), 30);
    EXPECT_EQ(TVRConfig::WinGold(nullptr, rows), 0);
    EXPECT_EQ(TVRConfig::WinGold(eng::String::create("5,5,5"), nullptr), 0);
    EXPECT_EQ(rules::fieldsOf(TVRConfig::CanWinGold(eng::String::create("7,1,1"), rows)),
              (rules::Fields{"20", "7", "0", "0"}));
    EXPECT_EQ(rules::fieldsOf(TVRConfig::CanWinGold(eng::String::create("1,1,1"), rows)),
              (rules::Fields{"0", "0", "0", "0"}));
    EXPECT_TRUE(
        TVRConfig::Comparison(rules::arrayOf({"3", "1", "2"}), rules::arrayOf({"50", "1", "2", "3"})));
    // Order does not matter and the leading award is skipped, but "01" is not "1" for Comparison;
    // CanComparison below accepts the same pair.
    EXPECT_FALSE(
        TVRConfig::Comparison(rules::arrayOf({"3", "1", "2"}), rules::arrayOf({"50", "01", "2", "3"})));
    EXPECT_TRUE(
        TVRConfig::CanComparison(rules::arrayOf({"3", "1", "2"}), rules::arrayOf({"50", "01", "2", "3"})));
    eng::AutoreleasePool::current().drain();
}

TEST(ConfigMatchers, SettleAShippedLineTheWaySettlementDoes) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    // Classic: three sevens on the middle row pay 160.
    eng::Array* line = rules::arrayOf({"0", "5", "0"});
    // The line holds strip elements, not ids: element 5 of Classic becomes id 4, which the
    // paytable rows are written in.
    eng::Array* ids = rules::changedIndexToId(config->classicTable, line);
    eng::Array* lines = rules::getSpinString(1, ids, ids, ids);
    ASSERT_EQ(lines->count(), 1u);
    EXPECT_EQ(lines->stringAtIndex(0)->str(), "4,4,4");
    EXPECT_EQ(config->WinGold(lines->stringAtIndex(0), config->classicTable.payTable.get()), 160);
    eng::AutoreleasePool::current().drain();
}
