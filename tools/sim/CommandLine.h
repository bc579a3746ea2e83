#pragma once
// The simulator's command line, read into plain options. Stable: other tools
// call it.
//   tovrana_sim --machine M --bet B --lines L --spins N [--visit-spins V [--visit-gap G]] [--seed S]
//               [--threads T] [--json] [--plot-convergence FILE.png] [--plot-wins FILE.png]
//   tovrana_sim sessions --machine M [--bet B] [--lines L] [--sessions K] [--max-spins X]
//               [--seed S] [--threads T] [--json] [--plot-fan FILE.png]
//   tovrana_sim report [--out DIR] [--spins N] [--sessions K] [--seed S] [--threads T]
//   tovrana_sim fingerprint
// Every form also takes --assets DIR (the folder holding the machine lists).
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct Options {
    enum class Command { Run, Sessions, Report, Fingerprint, Help };
    Command command = Command::Run;
    int machine = 0;
    int bet = 0;    // 0: not given
    int lines = 0;  // 0: not given
    int64_t spins = 0;
    int64_t visitSpins = 0;  // 0: one endless visit
    long visitGap = 3600;    // seconds between visits; 0: drawn
    bool hasSeed = false;
    long seed = 0;
    int threads = 0;  // 0: every core
    bool json = false;
    int sessions = 0;
    int64_t maxSpins = 0;
    std::string assets;
    std::string out;
    std::string plotConvergence;
    std::string plotWins;
    std::string plotFan;
};

// False, with why naming the fault, for an unknown option, a missing or
// malformed value, or a value out of range (a bet the machine's bet button
// does not reach, lines above its maximum lines, spins below 1).
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& why);

const char* usage();

}  // namespace sim
