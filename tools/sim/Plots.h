#pragma once
// The simulator's plots, drawn with cairo and written as PNG: the return
// converging with its 95 % interval as spins grow, the distribution of win
// sizes, and a fan of balance paths over sessions from a fresh record. Each
// returns false, with why set, when the file cannot be written.
#include <string>
#include <vector>

#include "RunStats.h"
#include "Runner.h"

namespace sim {

// Sessions whose balance path the fan draws.
constexpr int kFanPaths = 60;

// perThread: each thread's run with its checkpoints (RunSpec::trace); all: the
// merged run whose interval the band is scaled from.
bool plotConvergence(const std::string& path, const std::string& title,
                     const std::vector<RunStats>& perThread, const RunStats& all, std::string* why);
bool plotWinSizes(const std::string& path, const std::string& title, const RunStats& all, std::string* why);
// Draws the first kFanPaths kept paths; the median and quartiles are over
// every session that kept its path (keep them all for the fan's figures to be
// the sessions').
bool plotBalanceFan(const std::string& path, const std::string& title,
                    const std::vector<SessionResult>& sessions, std::string* why);

// One line of returns by visit length; endless: the one endless visit's.
struct VisitSeries {
    std::string label;
    std::vector<int64_t> lengths;
    std::vector<double> rtp, halfWidth;
    double endless = 0;
};
bool plotVisitReturns(const std::string& path, const std::string& title,
                      const std::vector<VisitSeries>& series, std::string* why);

}  // namespace sim
