/*
 * Checks SpinCore, which steers a spin and evaluates its lines in one call, against the separate
 * text-based functions and against the raw draws. Each call changes the SteeringState it is given
 * and fills a SpinResult; the caller books stake and win into the income. The tests run on the
 * shipped lists, so ShippedAssets must set the search paths before config() reads them.
 */
#include "rules/SpinCore.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "RulesTestSupport.h"
#include "engine/Value.h"
#include "rules/WinMatching.h"

namespace {

int maxLines(int machine) {
    return rules::factsOf(machine).maxLines;
}

}  // namespace

// The compiled path of the spin core against settlement's own path: collision
// lists -> changedIndexToId -> getSpinString -> WinGold / CanWinGold.
TEST(SpinCore, LinesMatchTheWaySettlementMatchesThem) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    for (int machine : rules_test::kMachines) {
        const MachineTable& table = *config->tableForLevel(machine);
        const std::vector<std::string> rows = rules::fieldsOf(table.payTable.get());
        rules::SpinCore core(machine, table, rules::defaultLadder(machine));
        rules::SteeringState s;
        s.machine = machine;
        s.betPerLine = rules::topRungBet(machine);
        s.lineCount = maxLines(machine);
        rules::SpinResult out;
        ::srand48(99);
        long long paid = 0;
        for (int n = 0; n < 20000; ++n) {
            // The stake goes into the income before the spin and the win comes out after it, so
            // the ladder sees a changing income over the 20000 spins and the comparison covers
            // more than plain base draws.
            s.income += s.betPerLine * s.lineCount;
            core.spin(s, out);
            ASSERT_EQ(out.lineCount, s.lineCount);
            rules::Fields ids[3];
            for (int r = 0; r < 3; ++r) {
                rules::Fields collision;
                for (int p : out.rows[r]) collision.push_back(std::to_string(p));
                ids[r] = rules::changedIndexToId(table, collision);
            }
            auto lines = rules::getSpinString(s.lineCount, &ids[0], &ids[1], &ids[2]);
            int win = 0;
            for (int l = 0; l < s.lineCount; ++l) {
                // Line wins are compared before the bet is applied; the multiplication comes only
                // when the income is adjusted below.
                ASSERT_EQ(out.lineWin[l], rules::WinGold(lines[l], rows))
                    << rules_test::machineName(machine) << " line " << lines[l];
                ASSERT_EQ(out.lineFirstRow[l], rules::CanWinGoldIndex(lines[l], rows));
                win += out.lineWin[l];
            }
            s.income -= win * s.betPerLine;
            paid += win;
        }
        // Without this check, two paths that both returned 0 on every line would pass as agreeing.
        EXPECT_GT(paid, 0) << rules_test::machineName(machine);
    }
}

TEST(SpinCore, APressDrawsTheReelsExtraTimesFirst) {
    rules_test::ShippedAssets assets;
    auto config = rules_test::ShippedAssets::config();
    rules::SpinCore core(LEVEL_CLASSIC, config->classicTable, rules::defaultLadder(LEVEL_CLASSIC));
    ::srand48(5);
    long raw[10];
    for (long& r : raw) r = ::lrand48();

    ::srand48(5);
    // The remainder plus 50 runs from 50 to 199, so an extra time lies between 0.05 and 0.199.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(rules::drawReelExtraTime(), static_cast<float>((raw[i] % 150 + 50) * 0.001));

    ::srand48(5);
    // The generator has been put back to raw[0], and spin() makes the three extra-time draws
    // itself. The elements therefore start at raw[3] and the rows at raw[6], and after nine draws
    // the next value is raw[9].
    rules::SteeringState s;
    s.machine = LEVEL_CLASSIC;
    rules::SpinResult out;
    core.spin(s, out);  // income 0: below rung 1, a plain base draw of six
    const long next = ::lrand48();
    EXPECT_EQ(next, raw[9]);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(s.stopElem[r], static_cast<int>(raw[3 + r] % 12));
        EXPECT_EQ(s.stopRow[r], static_cast<int>(1 + raw[6 + r] % 2));
    }
}
