// tovrana_sim: the machines' math measured on the game's own rules. See
// CommandLine.h for the forms of the command line.
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Output.h"
#include "Plots.h"
#include "Progress.h"
#include "Report.h"
#include "Runner.h"
#include "SimMachines.h"

using namespace sim;

// Fontconfig (under cairo's text) keeps its caches for the life of the
// process: not ours to report.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer looks this function up by its C name, so it has to stay outside any namespace
    // and keep its C linkage. Each line of the text is one suppression.
    return "leak:libfontconfig.so\n";
}

namespace {

int runVisit(const Machines& machines, const Options& o) {
    RunSpec spec;
    spec.machine = o.machine;
    spec.bet = o.bet;
    spec.lines = o.lines;
    spec.spins = o.spins;
    spec.visitSpins = o.visitSpins;
    spec.visitGap = o.visitGap;
    spec.seed = o.seed;
    // Zero stands for no choice and means one thread per core. The number of streams is left at
    // its default, one per thread, so the same seed gives different figures under a different
    // thread count.
    spec.threads = o.threads ? o.threads : defaultThreads();
    // Checkpoints are gathered only if the convergence plot will use them. They arrive in
    // perThread, since the merged figures carry no trace.
    spec.trace = !o.plotConvergence.empty();
    std::vector<RunStats> perThread;
    RunStats all;
    {
        // The block ends the progress display's life before the figures go to stdout.
        Progress progress(spec.spins, machineKey(spec.machine));
        all = runParallel(machines, spec, &progress, &perThread);
    }
    std::fputs(o.json ? runJson(spec, all).c_str() : runTable(spec, all).c_str(), stdout);
    std::string why;
    const std::string title = std::string(machineTitle(spec.machine)) + ", bet " + std::to_string(spec.bet) +
                              " x " + std::to_string(spec.lines) + (spec.lines == 1 ? " line" : " lines");
    // The figures are already printed by now, so a plot that fails costs only the exit code. It
    // also ends the function, and the win size plot is then not attempted.
    if (!o.plotConvergence.empty() && !plotConvergence(o.plotConvergence, title, perThread, all, &why)) {
        std::fprintf(stderr, "tovrana_sim: %s\n", why.c_str());
        return 1;
    }
    if (!o.plotWins.empty() && !plotWinSizes(o.plotWins, title, all, &why)) {
        std::fprintf(stderr, "tovrana_sim: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

int runSessionSet(const Machines& machines, const Options& o) {
    SessionSpec spec;
    spec.machine = o.machine;
    // Zero means the option was not given. The fallbacks repeat SessionSpec's own defaults and
    // have to be changed together with them.
    spec.bet = o.bet ? o.bet : 1;
    spec.lines = o.lines ? o.lines : 1;
    spec.sessions = o.sessions ? o.sessions : 1000;
    spec.seed = o.seed;
    spec.threads = o.threads ? o.threads : defaultThreads();
    // Without a limit from the command line, SessionSpec's 1000000 spins stay in force.
    if (o.maxSpins) spec.maxSpins = o.maxSpins;
    spec.keepPaths = o.plotFan.empty() ? 0 : spec.sessions;  // the fan's quartiles are over them all
    std::vector<SessionResult> results;
    {
        Progress progress(spec.sessions, std::string(machineKey(spec.machine)) + " sessions", "sessions");
        results = runSessions(machines, spec, &progress);
    }
    const SessionSummary summary = summarise(results);
    std::fputs(o.json ? sessionJson(spec, summary).c_str() : sessionTable(spec, summary).c_str(), stdout);
    std::string why;
    const std::string title = std::string(machineTitle(spec.machine)) + ", bet " + std::to_string(spec.bet) +
                              " x " + std::to_string(spec.lines) + (spec.lines == 1 ? " line" : " lines") +
                              ", from " + std::to_string(kFreshCoins) + " coins";
    // Needs the balance paths of all sessions, which were kept above under the same condition on
    // plotFan.
    if (!o.plotFan.empty() && !plotBalanceFan(o.plotFan, title, results, &why)) {
        std::fprintf(stderr, "tovrana_sim: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options o;
    std::string why;
    // A command line that cannot be parsed exits with 2 and the usage text on stderr; failures
    // after this point exit with 1.
    if (!parseOptions(args, o, why)) {
        std::fprintf(stderr, "tovrana_sim: %s\n%s", why.c_str(), usage());
        return 2;
    }
    // Answered before the machines are loaded, so help works without an assets folder.
    if (o.command == Options::Command::Help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    // A report gets a fixed seed, so that repeating it with the same settings replays the same
    // spins. Other commands start from the clock and differ from run to run unless a seed is
    // given.
    if (!o.hasSeed)
        o.seed = o.command == Options::Command::Report ? kReportSeed : static_cast<long>(std::time(nullptr));
    std::unique_ptr<Machines> machines =
        Machines::load(o.assets.empty() ? defaultAssetDir() : o.assets, &why);
    if (!machines) {
        std::fprintf(stderr, "tovrana_sim: %s\n", why.c_str());
        return 1;
    }
    switch (o.command) {
        case Options::Command::Run:
            return runVisit(*machines, o);
        case Options::Command::Sessions:
            return runSessionSet(*machines, o);
        case Options::Command::Report: {
            ReportSpec spec;
            spec.seed = o.seed;
            // One option sets both spin counts of the report; when it is absent, each keeps its
            // own default.
            if (o.spins) spec.spins = spec.visitRunSpins = o.spins;
            if (o.sessions) spec.sessions = o.sessions;
            // ReportSpec is filled only where the command line says something, except for threads
            // and the output folder, which get their fallbacks here.
            spec.threads = o.threads ? o.threads : defaultThreads();
            spec.outDir = o.out.empty() ? "docs/balance" : o.out;
            if (!writeReport(*machines, spec, &why)) {
                std::fprintf(stderr, "tovrana_sim: %s\n", why.c_str());
                return 1;
            }
            std::printf("tovrana_sim: wrote %s/README.md\n", spec.outDir.c_str());
            return 0;
        }
        case Options::Command::Fingerprint:
            // Built from a default ReportSpec, so seed, spins and sessions from the command line
            // have no influence and the printed value depends on the loaded machines and the code
            // alone.
            std::printf("%s\n", fingerprint(*machines, ReportSpec{}).c_str());
            return 0;
        default:
            return 0;
    }
}
