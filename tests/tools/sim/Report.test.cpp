#include "Report.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "BaseReturn.h"
#include "SimTestSupport.h"
#include "rules/BetRules.h"

// The committed balance report must come from the committed machine lists and
// the rules as they play now: its fingerprint is recomputed here.
TEST(BalanceReport, IsNotStale) {
    const std::string path = testing_support::sourceDir() + "/docs/balance/README.md";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no balance report at " << path;
    std::stringstream text;
    text << in.rdbuf();
    const std::string stated = sim::statedFingerprint(text.str());
    ASSERT_FALSE(stated.empty()) << path << " states no fingerprint";
    EXPECT_EQ(stated, sim::fingerprint(sim_test::machines(), sim::ReportSpec{}))
        << "docs/balance is stale: regenerate it with `cmake --build build --target balance_report`";
    for (int m : sim::kMachineList)
        EXPECT_NE(text.str().find(std::string("![") + sim::machineTitle(m)), std::string::npos);
}

TEST(BalanceReport, FingerprintFollowsTheSettings) {
    sim::ReportSpec a;
    sim::ReportSpec b;
    b.spins += 1;
    sim::ReportSpec c;
    c.seed += 1;
    const std::string fa = sim::fingerprint(sim_test::machines(), a);
    EXPECT_EQ(fa.size(), 16u);
    EXPECT_NE(fa, sim::fingerprint(sim_test::machines(), b));
    EXPECT_NE(fa, sim::fingerprint(sim_test::machines(), c));
    EXPECT_EQ(sim::statedFingerprint("x\nFingerprint: `0123456789abcdef` (y)"), "0123456789abcdef");
    EXPECT_EQ(sim::statedFingerprint("no fingerprint"), "");
}

// The exact base draw through the game's rules reproduces the design's own
// enumeration (assets/MACHINES.md): Classic's bet-3 premium, Fruit's jackpot
// odds at bet 5, Pirates' free spins growing with the lines.
TEST(BaseReturn, MatchesTheDesignedBaseReturns) {
    const sim::Machines& ms = sim_test::machines();
    const struct {
        int machine, bet, lines;
        double total, freeSpins, jackpot;
    } cases[] = {
        {LEVEL_CLASSIC, 1, 1, 0.7040, 0.0052, 0},
        {LEVEL_CLASSIC, 3, 1, 0.9298, 0.0155, 0},
        {LEVEL_FRUIT, 5, 1, 0.9135, 0.0362, 1 / 10648.0},
        {LEVEL_ANIMAL, 10, 3, 0.9227, 0.0544, 1 / 3549.0},
        {LEVEL_PIRATES, 1, 5, 0.8595, 0, 0},
        {LEVEL_PIRATES, 15, 5, 0.9396, 0.0651, 1 / 3515.0},
    };
    for (const auto& c : cases) {
        const sim::BaseReturn r = sim::exactBaseReturn(ms.core(c.machine), c.bet, c.lines);
        EXPECT_NEAR(r.totalReturn, c.total, 0.00006) << sim::machineKey(c.machine) << " bet " << c.bet;
        EXPECT_NEAR(r.freeSpinsPerSpin, c.freeSpins, 0.00006)
            << sim::machineKey(c.machine) << " bet " << c.bet;
        EXPECT_NEAR(r.jackpotRate, c.jackpot, 0.000001) << sim::machineKey(c.machine) << " bet " << c.bet;
    }
}
