/*
 * Turns the command's arguments into Options, or into a sentence saying what is wrong with them.
 * parseOptions takes an optional subcommand first, then walks the options in pairs of name and
 * value, with readInt checking the numbers. Rules that tie options together, such as which bets a
 * machine offers, are checked after the walk, so options may come in any order.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "SimMachines.h"
#include "rules/BetRules.h"

namespace sim {

namespace {

// The whole text as a decimal integer in [low, high].
bool readInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Refuses overflow, text without digits and anything left after the number, such as "12x", as
    // well as values out of range. out is written only on success.
    if (errno != 0 || end == text.c_str() || *end != '\0' || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

const char* usage() {
    return "usage:\n"
           "  tovrana_sim --machine classic|fruit|animal|pirates --bet B --lines L --spins N\n"
           "              [--visit-spins V [--visit-gap G]] [--seed S] [--threads T] [--json]\n"
           "              [--plot-convergence FILE.png] [--plot-wins FILE.png]\n"
           "      one long visit from a fresh record: bet and lines fixed, a balance that never runs out;\n"
           "      with --visit-spins, visits of V spins, each a new machine screen an hour after the last\n"
           "      (the income and any free spins owed carry over, the award rung starts again);\n"
           "      --visit-gap G seconds between visits (default 3600; 0: from 1800 to 5399 s, drawn)\n"
           "  tovrana_sim sessions --machine M [--bet B] [--lines L] [--sessions K] [--max-spins X]\n"
           "              [--seed S] [--threads T] [--json] [--plot-fan FILE.png]\n"
           "      sessions from a fresh record (800 coins, level 1) until the coins are gone\n"
           "  tovrana_sim report [--out DIR] [--spins N] [--sessions K] [--seed S] [--threads T]\n"
           "      writes the balance report (README.md and plots) into DIR (default docs/balance)\n"
           "  tovrana_sim fingerprint\n"
           "      prints the fingerprint of the machine lists and rules the report was made from\n"
           "  every form: --assets DIR, the folder with the machine lists\n";
}

// On false, why holds the message and o may already be partly filled. Options not given keep the
// values o came with, and a repeated option takes its last value.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& why) {
    size_t i = 0;
    // Only the first argument can be a subcommand; i = 1 steps over it. Without one, the command
    // already in o stands.
    if (!args.empty()) {
        const std::string& first = args[0];
        if (first == "sessions") {
            o.command = Options::Command::Sessions;
            i = 1;
        } else if (first == "report") {
            o.command = Options::Command::Report;
            i = 1;
        } else if (first == "fingerprint") {
            o.command = Options::Command::Fingerprint;
            i = 1;
        }
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns at once, so help works without a machine, though a mistake earlier in the list
        // is reported first.
        if (a == "--help" || a == "-h") {
            o.command = Options::Command::Help;
            return true;
        }
        // Handled before a value is asked for, because it takes none and may stand last.
        if (a == "--json") {
            o.json = true;
            continue;
        }
        // A last argument has no value behind it: one that starts with "--" is told it needs one,
        // any other is called unknown.
        if (i + 1 >= args.size()) {
            why = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown argument " + a;
            return false;
        }
        // The next argument is taken whatever it looks like, so "--bet --json" fails as a number,
        // while "--out --json" names a folder.
        const std::string& v = args[++i];
        long long n = 0;
        // Leaves the parsed number in n, or the message in why, for the branches below.
        auto number = [&](long long low, long long high) {
            if (readInt(v, low, high, n)) return true;
            why = a + " takes a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                  ", not \"" + v + "\"";
            return false;
        };
        if (a == "--machine") {
            // A result of 0 means the name is unknown, and 0 also marks a machine not given in the
            // check after the loop.
            o.machine = machineFromName(v);
            if (!o.machine) {
                why = "--machine is classic, fruit, animal or pirates, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--bet") {
            if (!number(1, 1000)) return false;
            o.bet = static_cast<int>(n);
        } else if (a == "--lines") {
            if (!number(1, 1000)) return false;
            o.lines = static_cast<int>(n);
        } else if (a == "--spins") {
            if (!number(1, 1000000000000LL)) return false;
            o.spins = n;
        } else if (a == "--visit-spins") {
            if (!number(1, 1000000000000LL)) return false;
            o.visitSpins = n;
        } else if (a == "--visit-gap") {
            if (!number(0, 100000000)) return false;
            o.visitGap = static_cast<long>(n);
        } else if (a == "--seed") {
            // Spans signed and unsigned 32-bit seeds alike, from -2147483648 to 4294967295.
            if (!number(-2147483648LL, 4294967295LL)) return false;
            o.seed = static_cast<long>(n);
            // Tells a given seed from none, which the value alone could not do, as 0 is a valid
            // seed.
            o.hasSeed = true;
        } else if (a == "--threads") {
            if (!number(1, 1024)) return false;
            o.threads = static_cast<int>(n);
        } else if (a == "--sessions") {
            if (!number(1, 10000000)) return false;
            o.sessions = static_cast<int>(n);
        } else if (a == "--max-spins") {
            if (!number(1, 1000000000000LL)) return false;
            o.maxSpins = n;
        } else if (a == "--assets") {
            o.assets = v;
        } else if (a == "--out") {
            o.out = v;
        } else if (a == "--plot-convergence") {
            o.plotConvergence = v;
        } else if (a == "--plot-wins") {
            o.plotWins = v;
        } else if (a == "--plot-fan") {
            o.plotFan = v;
        } else {
            why = "unknown option " + a;
            return false;
        }
    }
    // Report and fingerprint name no machine and skip these checks.
    if (o.command == Options::Command::Run || o.command == Options::Command::Sessions) {
        if (!o.machine) {
            why = "--machine is needed";
            return false;
        }
        if (o.command == Options::Command::Run) {
            // The number ranges above start at 1, so 0 can only mean that the option was not
            // given.
            if (!o.bet || !o.lines || !o.spins) {
                why = "--bet, --lines and --spins are needed";
                return false;
            }
        }
        const std::vector<int> bets = betSequence(o.machine);
        // Sessions may leave out the bet, which then stays 0 and is not looked up.
        if (o.bet && std::find(bets.begin(), bets.end(), o.bet) == bets.end()) {
            std::string list;
            // Joins the list as a sentence: bets of 5, 10 and 25 read "5, 10 or 25".
            for (size_t k = 0; k < bets.size(); ++k)
                list += (k == 0 ? "" : k + 1 == bets.size() ? " or " : ", ") + std::to_string(bets[k]);
            why = std::string(machineTitle(o.machine)) + "'s bet button bets " + list + " per line, not " +
                  std::to_string(o.bet);
            return false;
        }
        // The option itself allows up to 1000 lines; the machine's own limit is applied here, once
        // the machine is known.
        if (o.lines > rules::maxLinesFor(o.machine)) {
            why = std::string(machineTitle(o.machine)) + " plays at most " +
                  std::to_string(rules::maxLinesFor(o.machine)) + " lines";
            return false;
        }
    }
    return true;
}

}  // namespace sim
