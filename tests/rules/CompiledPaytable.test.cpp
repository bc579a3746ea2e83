/*
 * Holds the compiled paytable to the plain text matchers, which serve as the reference. One helper
 * tries every three-symbol line a table's codes can form and compares both the award and the
 * winning row index. The tests feed it the shipped machines first, then small hand-made tables
 * with unusual texts.
 */
#include "rules/CompiledPaytable.h"

#include <gtest/gtest.h>

#include "RulesTestSupport.h"
#include "rules/WinMatching.h"

namespace {

// Every line over the alphabet of the strip's ids and "0", compiled against
// the reference matchers.
void expectEqualToReference(const rules::CompiledPaytable& compiled, const std::vector<std::string>& rows,
                            const char* what) {
    // Codes run from 0, the "0" text, to n, so the loops cover (n + 1) cubed lines: 343 for a
    // strip with 6 distinct symbols.
    const int n = compiled.symbolCount();
    int checked = 0;
    for (int a = 0; a <= n; ++a) {
        for (int b = 0; b <= n; ++b) {
            for (int c = 0; c <= n; ++c) {
                std::string line =
                    compiled.codeText(a) + "," + compiled.codeText(b) + "," + compiled.codeText(c);
                // A failed ASSERT leaves only this helper, so the caller still goes on to its next
                // table.
                ASSERT_EQ(compiled.winGold(a, b, c), rules::WinGold(line, rows)) << what << " line " << line;
                ASSERT_EQ(compiled.canWinGoldIndex(a, b, c), rules::CanWinGoldIndex(line, rows))
                    << what << " line " << line;
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, (n + 1) * (n + 1) * (n + 1));
}

}  // namespace

TEST(CompiledPaytable, EqualsTheMatchersOnEveryLineOfEveryMachine) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    for (int level : rules_test::kMachines) {
        const MachineTable& t = *config->tableForLevel(level);
        ASSERT_GT(t.m, 0) << rules_test::machineName(level);
        auto compiled = rules::CompiledPaytable::fromTable(t);
        EXPECT_EQ(compiled.stripLength(), t.m);
        // Strip positions count from 1 while the id array counts from 0, hence p - 1. Going
        // through the code and back must give the same text.
        for (int p = 1; p <= t.m; ++p)
            EXPECT_EQ(compiled.codeText(compiled.positionCode(p)), t.symbolIds->stringAtIndex(p - 1)->str());
        expectEqualToReference(compiled, rules::fieldsOf(t.payTable.get()), rules_test::machineName(level));
    }
}

TEST(CompiledPaytable, EqualsTheMatchersOnAwkwardTables) {
    // Row order, containment through an award field, text against value ("05"),
    // a strip id "0", rows naming symbols that are not on the strip, odd field counts.
    const std::vector<std::string> strip = {"5", "05", "1", "2", "0", "7", "abc", "5"};
    const std::vector<std::vector<std::string>> tables = {
        {"5,1,2,0", "10,5,0,0", "20,7,0,0"},
        {"10,5,0,0", "100,5,5,5", "30,05,0,0", "1,abc,abc,0"},
        {"30,5,5,0", "10,5,0,0", "20,7,0,0", "7,9,0,0"},
        {"40,05,5,0", "2,0,0,0", "3,00,7,0"},
        {"8,7", "9,1,2,5,5", "6"},
        {},
    };
    for (const auto& rows : tables) {
        rules::CompiledPaytable compiled(strip, rows);
        // The eight strip entries give 5, 05, 1, 2, 7 and abc: "05" is a symbol of its own because
        // texts are compared, not values.
        EXPECT_EQ(compiled.symbolCount(), 6);  // "0" and the repeated "5" share codes
        // Position 5 is the strip's "0", which takes code 0 and so is not among the six.
        EXPECT_EQ(compiled.positionCode(5), 0);
        // The last table has no rows, so there is no rows[0] to name it by.
        expectEqualToReference(compiled, rows, rows.empty() ? "empty" : rows[0].c_str());
    }
}
