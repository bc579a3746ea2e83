/*
 * Checks the text that goes into and comes out of the simulator: command lines parsed into
 * sim::Options, the JSON result of a run, and the progress line. The parser tests write a case as
 * one string, which words() cuts up for parseOptions. The JSON test plays a short parallel run
 * first, so it also needs the machine lists that SimTestSupport.h loads.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include "Output.h"
#include "Progress.h"
#include "SimTestSupport.h"

namespace {

// Splits at spaces only and knows no quoting. An empty stretch between two spaces has end equal to
// at and is dropped, so "a  b" gives "a" and "b".
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < line.size()) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        if (end > at) out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(CommandLine, ReadsTheStableForm) {
    sim::Options o;
    std::string why;
    ASSERT_TRUE(sim::parseOptions(
        words("--machine pirates --bet 15 --lines 5 --spins 1000000 --seed 42 --threads 3 --json "
              "--visit-spins 50"),
        o, why))
        << why;
    EXPECT_EQ(o.visitSpins, 50);
    EXPECT_EQ(o.command, sim::Options::Command::Run);
    EXPECT_EQ(o.machine, LEVEL_PIRATES);
    EXPECT_EQ(o.bet, 15);
    EXPECT_EQ(o.lines, 5);
    EXPECT_EQ(o.spins, 1000000);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 42);
    EXPECT_EQ(o.threads, 3);
    EXPECT_TRUE(o.json);

    sim::Options s;
    // The sessions form is accepted without a bet or lines; the run form below is refused when
    // they are left out.
    ASSERT_TRUE(sim::parseOptions(words("sessions --machine fruit --sessions 50"), s, why)) << why;
    EXPECT_EQ(s.command, sim::Options::Command::Sessions);
    EXPECT_EQ(s.sessions, 50);
}

TEST(CommandLine, RefusesBadInputWithAReason) {
    // says is a fragment the reason must contain, so the wording around it may change. The
    // twenty-digit spin count is there because it does not fit in 64 bits, and "12x" because a
    // number with trailing text must not be read as 12.
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"--machine slots --bet 1 --lines 1 --spins 10", "--machine"},
        {"--machine classic --bet 4 --lines 1 --spins 10", "bets 1, 2 or 3 per line, not 4"},
        {"--machine fruit --bet 4 --lines 1 --spins 10", "Fruit's bet button bets 1, 2, 3 or 5 per line"},
        {"--machine animal --bet 4 --lines 1 --spins 10", "1, 2, 3, 5 or 10 per line, not 4"},
        {"sessions --machine pirates --bet 7", "1, 2, 3, 5, 10 or 15 per line, not 7"},
        {"--machine classic --bet 1 --lines 1 --spins 10 --visit-spins 0", "--visit-spins"},
        {"--machine animal --bet 1 --lines 4 --spins 10", "at most 3 lines"},
        {"--machine classic --bet 1 --lines 1 --spins 0", "--spins"},
        {"--machine classic --bet 1 --lines 1 --spins 12x", "--spins"},
        {"--machine classic --bet 1 --lines 1 --spins 99999999999999999999", "--spins"},
        {"--machine classic --bet 1 --lines 1 --spins", "needs a value"},
        {"--machine classic --bet 1 --lines 1 --spins 10 --fast 1", "unknown option"},
        {"--machine classic --spins 10", "needed"},
        {"--bet 1 --lines 1 --spins 10", "--machine is needed"},
        {"--machine classic --bet 1 --lines 1 --spins 10 --threads 0", "--threads"},
    };
    for (const auto& c : cases) {
        sim::Options o;
        std::string why;
        EXPECT_FALSE(sim::parseOptions(words(c.line), o, why)) << c.line;
        EXPECT_NE(why.find(c.says), std::string::npos) << c.line << ": " << why;
    }
}

TEST(Output, JsonCarriesTheKeysOtherToolsRead) {
    sim::RunSpec spec;
    spec.machine = LEVEL_CLASSIC;
    spec.bet = 3;
    spec.spins = 5000;
    spec.seed = 9;
    const sim::RunStats stats = sim::runParallel(sim_test::machines(), spec);
    const std::string json = sim::runJson(spec, stats);
    // The spins key is matched with its value and the comma, so a longer number starting with 5000
    // would not pass.
    for (const char* key :
         {"\"spins\":5000,", "\"staked\":", "\"won\":", "\"rtp\":", "\"rtp_ci95\":", "\"hit_frequency\":",
          "\"free_spin_frequency\":", "\"jackpot_frequency\":", "\"forced_share\":"})
        EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
}

TEST(Progress, TellsSpinsRateAndTimeLeft) {
    // 25 M spins in 5 s is 5 M a second, so the 75 M still to play take 15 s. A finished run, as
    // in the second case, drops the time left.
    EXPECT_EQ(sim::Progress::line("pirates", 25000000, 100000000, 5.0),
              "pirates: 25.0 M of 100.0 M spins, 5.0 M spins/s, 15 s left");
    EXPECT_EQ(sim::Progress::line("x", 10, 10, 1.0), "x: 10 of 10 spins, 10 spins/s");
}
