// The return's 95 % interval against the spread of repeated runs: runs that
// differ only in their seed scatter as the interval says, at the highest bets
// too, where the steering's cycle (the income climbing back to the top rung)
// is longer than a batch and pulls each stretch of spins back to the mean.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runner.h"
#include "SimTestSupport.h"

namespace {

struct Spread {
    double widthRatio;  // mean half width over 1.96 x the runs' standard deviation
    double coverage;    // share of intervals holding the runs' mean
};

Spread spreadOf(const std::vector<sim::RunStats>& runs) {
    std::vector<double> rtp, half;
    for (const sim::RunStats& r : runs) {
        rtp.push_back(r.rtp());
        half.push_back(r.rtpHalfWidth95());
    }
    const double n = static_cast<double>(rtp.size());
    double mean = 0, meanHalf = 0;
    for (size_t i = 0; i < rtp.size(); ++i) {
        mean += rtp[i] / n;
        meanHalf += half[i] / n;
    }
    double var = 0;
    for (double x : rtp) var += (x - mean) * (x - mean) / (n - 1);
    int covered = 0;
    for (size_t i = 0; i < rtp.size(); ++i) covered += std::fabs(rtp[i] - mean) <= half[i] ? 1 : 0;
    return {meanHalf / (1.96 * std::sqrt(var)), covered / n};
}

TEST(Interval, MatchesTheSpreadOfRepeatedRuns) {
    const struct { int machine, bet, lines; } configs[] = {{LEVEL_CLASSIC, 3, 1}, {LEVEL_FRUIT, 5, 1}};
    constexpr int kRuns = 64;
    for (const auto& c : configs) {
        std::vector<sim::RunStats> runs;
        for (int i = 0; i < kRuns; ++i) {
            sim::RunSpec spec;
            spec.machine = c.machine;
            spec.bet = c.bet;
            spec.lines = c.lines;
            spec.spins = 16 * 40000;
            spec.streams = 16;
            spec.threads = 6;
            spec.seed = sim::threadSeed(7000 + i, 1);  // nearby seeds share their draws' low bits
            runs.push_back(sim::runParallel(sim_test::machines(), spec));
        }
        const Spread s = spreadOf(runs);
        EXPECT_GT(s.widthRatio, 0.75) << sim::machineKey(c.machine) << " bet " << c.bet;
        EXPECT_LT(s.widthRatio, 1.35) << sim::machineKey(c.machine) << " bet " << c.bet;
        EXPECT_GE(s.coverage, 0.85) << sim::machineKey(c.machine) << " bet " << c.bet;
    }
}

}  // namespace
