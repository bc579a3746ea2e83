#pragma once
// The simulator's printed results: one run as a table or as one JSON object
// (keys spins, staked, won, rtp, rtp_ci95, hit_frequency, free_spin_frequency,
// jackpot_frequency, forced_share and more; other tools read them, keep them
// stable), and a set of sessions summarised the same two ways.
#include <string>
#include <vector>

#include "RunStats.h"
#include "Runner.h"

namespace sim {

std::string runTable(const RunSpec& spec, const RunStats& stats);
std::string runJson(const RunSpec& spec, const RunStats& stats);

// Quartiles by linear interpolation between order statistics; 0 for none.
double quantile(std::vector<double> values, double q);

struct LevelFigures {
    int level = 0;       // the level reached
    double reached = 0;  // share of sessions that reached it
    double spins = 0;    // median spins it took from the level before
    double minutes = 0;  // median minutes of play it took
};

struct SessionSummary {
    int sessions = 0;
    int cutOff = 0;
    double spinsQ1 = 0, spinsMedian = 0, spinsQ3 = 0;
    double minutesMedian = 0;
    std::vector<LevelFigures> levels;  // level 2 upwards, while any session reached it
};

SessionSummary summarise(const std::vector<SessionResult>& sessions);
std::string sessionTable(const SessionSpec& spec, const SessionSummary& s);
std::string sessionJson(const SessionSpec& spec, const SessionSummary& s);

}  // namespace sim
