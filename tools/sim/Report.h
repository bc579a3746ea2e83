#pragma once
// The balance report: every machine, bet and line count played for a fixed
// number of spins from a fixed seed, with its return and interval and whether
// it lies inside the designed band, the sessions from a fresh record, and the
// plots, written as README.md and PNG files into one folder. The report
// carries a fingerprint of everything its figures come from (the machine
// lists, the level thresholds, the spins the rules play, the run settings); a
// test recomputes it to catch a report left stale by a change.
#include <cstdint>
#include <string>

#include "SimMachines.h"

namespace sim {

constexpr long kReportSeed = 20261225;
// The designed band of a machine's return.
constexpr double kBandLow = 0.85;
constexpr double kBandHigh = 0.95;

struct ReportSpec {
    long seed = kReportSeed;
    int64_t spins = 100000000;         // per machine, bet and line count, in one endless visit
    int64_t visitRunSpins = 20000000;  // per configuration and visit length
    int sessions = 2000;               // per machine
    int threads = 1;                   // workers; the figures do not depend on it
    std::string outDir = "docs/balance";
};

// Independent runs each configuration is split into, whatever the thread count.
constexpr int kReportStreams = 32;
// The visit lengths the report's table shows (the plot adds more).
constexpr int64_t kVisitLengths[] = {10, 50, 100, 500};
constexpr int64_t kPlotVisitLengths[] = {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000};

// 16 hex digits.
std::string fingerprint(const Machines& machines, const ReportSpec& spec);
// The fingerprint a written report states; "" when it states none.
std::string statedFingerprint(const std::string& reportText);

bool writeReport(const Machines& machines, const ReportSpec& spec, std::string* why);

}  // namespace sim
