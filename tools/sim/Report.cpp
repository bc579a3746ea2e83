#include "Report.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "BaseReturn.h"
#include "Output.h"
#include "Plots.h"
#include "Progress.h"
#include "Runner.h"
#include "Visit.h"
#include "rules/BetRules.h"
#include "rules/OutcomeSteering.h"

namespace sim {

namespace {

constexpr const char* kFormat = "balance report 2";
constexpr int64_t kDigestSpins = 20000;     // at each machine's highest bet
constexpr int64_t kDigestEachSpins = 2000;  // at every other bet and line count, and in visits

class Fnv {
public:
    void add(const void* data, size_t n) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ULL;
    }
    void add(const std::string& s) {
        add(s.data(), s.size());
        add(int64_t{0});
    }
    void add(int64_t v) { add(&v, sizeof v); }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ULL;
};

void addArray(Fnv& f, const eng::Array* a) {
    const size_t n = a ? a->count() : 0;
    f.add(static_cast<int64_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const eng::String* s = dynamic_cast<const eng::String*>(a->objectAtIndex(i));
        f.add(s ? s->getCString() : std::string("?"));
    }
}

// Hashes every spin the rules play.
class DigestObserver : public SpinObserver {
public:
    explicit DigestObserver(Fnv& f) : f_(f) {}
    void onSpin(const rules::SpinPlay& spin, const rules::SteeringState& s, const rules::PlayState& play,
                const rules::RecordFigures& record) override {
        for (int r = 0; r < 3; ++r) f_.add(int64_t{s.stopElem[r] * 8 + s.stopRow[r]});
        f_.add(int64_t{spin.tally.win} * 1024 + spin.tally.freeSpins * 4 + (spin.tally.jackpotFlag ? 2 : 0) +
               (s.forced ? 1 : 0));
        f_.add(int64_t{record.coins} ^ (int64_t{record.level} << 40) ^ (int64_t{play.freeSpinsLeft} << 48));
    }

private:
    Fnv& f_;
};

std::string pct(double v, int digits = 2) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f %%", digits, 100 * v);
    return buf;
}

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

std::string oneIn(double share) {
    if (share <= 0) return "–";
    char buf[32];
    std::snprintf(buf, sizeof buf, "1 in %.0f", 1 / share);
    return buf;
}

enum class Band { Inside, Below, Above, Edge };

Band bandOf(double rtp, double ci) {
    if (ci < 0) ci = 0;
    if (rtp + ci < kBandLow) return Band::Below;
    if (rtp - ci > kBandHigh) return Band::Above;
    if (rtp - ci >= kBandLow && rtp + ci <= kBandHigh) return Band::Inside;
    return Band::Edge;
}

struct Row {
    int bet = 0;
    int lines = 0;
    RunStats stats;
    BaseReturn base;
};

std::string lineRange(int lo, int hi) {
    return lo == hi ? std::to_string(lo) + (lo == 1 ? " line" : " lines")
                    : std::to_string(lo) + "–" + std::to_string(hi) + " lines";
}

// One sentence per bet: where its returns (all line counts) lie against the
// band, and why when outside.
std::string bandSentence(int machine, int bet, int maxBet, const std::vector<const Row*>& rows) {
    double lo = 10, hi = -10, baseLo = 10, baseHi = -10;
    bool anyInside = false, anyBelow = false, anyAbove = false;
    for (const Row* r : rows) {
        const double ci = std::max(r->stats.rtpHalfWidth95(), 0.0);
        lo = std::min(lo, r->stats.rtp() - ci);
        hi = std::max(hi, r->stats.rtp() + ci);
        baseLo = std::min(baseLo, r->base.totalReturn);
        baseHi = std::max(baseHi, r->base.totalReturn);
        switch (bandOf(r->stats.rtp(), ci)) {
            case Band::Inside:
                anyInside = true;
                break;
            case Band::Below:
                anyBelow = true;
                break;
            case Band::Above:
                anyAbove = true;
                break;
            default:
                (r->stats.rtp() < kBandLow ? anyBelow : anyAbove) = true;
                break;
        }
    }
    std::string s = "- Bet " + std::to_string(bet) + " (" +
                    lineRange(rows.front()->lines, rows.back()->lines) + "): " + pct(lo, 1) + " to " +
                    pct(hi, 1) + " with the intervals, ";
    if (!anyBelow && !anyAbove) return s + "inside the designed band.";
    s += anyInside ? "partly " : "";
    s += anyBelow ? "below" : "above";
    s += " the designed band";
    const std::string base = baseLo == baseHi ? pct(baseLo, 1) : pct(baseLo, 1) + " to " + pct(baseHi, 1);
    if (machine == LEVEL_CLASSIC && bet < maxBet && anyBelow)
        s += ", as the settlement makes it: Classic pays its bet 3 a premium (ordinary codes 3.33–4 times "
             "the code, "
             "against 1 or 2 times per coin at bets 1 and 2), so a paytable that holds bet 3's base draw "
             "under the "
             "top of the band leaves the lower bets' base draw at " +
             base +
             "; below the maximum bet the award ladder is climbed once early in a visit and then waits on "
             "its top rung, which acts only at the maximum bet, so it adds next to nothing";
    else if (bet == maxBet && anyAbove)
        s += std::string(": the base draw returns ") + base +
             (machine == LEVEL_CLASSIC ? " (with the settlement's bet-3 premium)" : "") +
             ", and the award ladder adds the rest: at the maximum bet its top rung forces the top "
             "combination " +
             (machine == LEVEL_CLASSIC ? "(three sevens, 600 coins at bet 3)" : "(the jackpot)") +
             " each time the income climbs back from its reset to the top threshold";
    return s + ".";
}

// The configuration played in visits of visitSpins spins (drawn gaps, or gap seconds).
RunStats visitRun(const Machines& machines, const ReportSpec& spec, int machine, int bet, int lines,
                  int64_t visitSpins, long gap, Progress* progress) {
    RunSpec r;
    r.machine = machine;
    r.bet = bet;
    r.lines = lines;
    r.spins = spec.visitRunSpins;
    r.seed = spec.seed;
    r.threads = spec.threads;
    r.streams = kReportStreams;
    r.visitSpins = visitSpins;
    r.visitGap = gap;
    return runParallel(machines, r, progress);
}

std::string betLines(int bet, int lines) {
    return std::to_string(bet) + " × " + std::to_string(lines);
}

// Why the return rises with the bet below the maximum: the base draw's free
// spins by bet and lines (the ladder adds next to nothing there).
std::string riseSentence(int machine, const std::vector<int>& bets, const std::vector<Row>& rows) {
    const int maxLines = rules::maxLinesFor(machine);
    std::string s = "- Below the maximum bet the return rises with the bet";
    if (maxLines > 1) s += " and the lines";
    s += " as the base draw's own return does (";
    const Row* first = nullptr;
    for (const Row& r : rows) {
        if (r.bet == bets.back()) continue;
        if (r.lines == 1 || r.lines == maxLines)
            s += std::string(s.back() == '(' ? "" : ", ") + betLines(r.bet, r.lines) + " " +
                 pct(r.base.totalReturn, 1);
        if (!first && r.base.freeSpinsPerSpin > 0) first = &r;
    }
    s += "): ";
    if (!first) return s + "no free spins below the maximum bet.";
    if (first->bet == 1 && first->lines == 1)
        s += "free spins come at every bet";
    else
        s += "free spins start at bet " + std::to_string(first->bet) +
             (first->lines > 1 ? " with " + std::to_string(first->lines) + " lines" : "") + " (none below)";
    s += " and grow with the bet" + std::string(maxLines > 1 ? " and the lines" : "") + ", ";
    bool firstOne = true;
    for (const Row& r : rows) {
        if (r.bet == bets.back() || r.base.freeSpinsPerSpin <= 0) continue;
        if (r.lines != 1 && r.lines != maxLines) continue;
        s += std::string(firstOne ? "" : ", ") + fixed(1000 * r.base.freeSpinsPerSpin, 1) +
             " per 1000 spins at " + betLines(r.bet, r.lines);
        firstOne = false;
    }
    s += "; each free spin is played at the bet per line it was won at";
    if (machine == LEVEL_CLASSIC) s += ", and bet 3 adds the settlement's premium";
    return s + ".";
}

bool makeDir(const std::string& dir) {
    std::string at;
    std::stringstream parts(dir);
    std::string part;
    if (!dir.empty() && dir[0] == '/') at = "/";
    while (std::getline(parts, part, '/')) {
        if (part.empty()) continue;
        at += part + "/";
        if (::mkdir(at.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

std::string fingerprint(const Machines& machines, const ReportSpec& spec) {
    Fnv f;
    f.add(std::string(kFormat));
    f.add(spec.spins);
    f.add(spec.visitRunSpins);
    f.add(int64_t{spec.sessions});
    f.add(int64_t{spec.seed});
    f.add(int64_t{kReportStreams});
    for (int64_t n : kPlotVisitLengths) f.add(n);
    for (int64_t n : kVisitLengths) f.add(n);
    const TVRConfig& c = machines.config();
    for (int level = 1; level <= 5; ++level)
        f.add(int64_t{rules::levelThreshold(level, machines.levelThresholds())});
    f.add(int64_t{static_cast<int64_t>(c.getspinTime3() * 1000 + 0.5)});
    for (int m : kMachineList) {
        const MachineTable* t = c.tableForLevel(m);
        addArray(f, t->symbolIds.get());
        addArray(f, t->payTable.get());
        const rules::AwardLadder ladder = rules::ladderFromConfig(c, m);
        for (int r = 0; r < ladder.rungs; ++r) f.add(int64_t{ladder.thresholds[r]});
        for (int b : machines.bets(m)) f.add(int64_t{b});
        f.add(int64_t{rules::maxLinesFor(m)});
        f.add(int64_t{machines.freshAwardCount(m)});
        // What the rules make of it: every resting picture settled and the
        // first spins played at every bet and line count, more at the highest,
        // and short visits at the lowest and the highest.
        const std::vector<int> bets = machines.bets(m);
        for (int bet : bets)
            for (int lines = 1; lines <= rules::maxLinesFor(m); ++lines) {
                settleEveryStop(machines.core(m), bet, lines, [&f](const rules::SettleTally& t) {
                    f.add(int64_t{t.win} * 1024 + t.freeSpins * 4 + (t.jackpotFlag ? 2 : 0) +
                          (t.freeSpinFlag ? 1 : 0));
                });
                const bool top = bet == bets.back() && lines == rules::maxLinesFor(m);
                const bool low = bet == bets.front() && lines == 1;
                for (int64_t visit : {int64_t{0}, int64_t{10}}) {
                    if (visit && !top && !low) continue;
                    VisitSpec v;
                    v.machine = m;
                    v.bet = bet;
                    v.lines = lines;
                    v.spins = top && !visit ? kDigestSpins : kDigestEachSpins;
                    v.seed = spec.seed;
                    v.visitSpins = visit;
                    v.visitGap = 0;
                    RunStats ignored;
                    DigestObserver digest(f);
                    playVisit(machines, v, ignored, nullptr, &digest);
                }
            }
    }
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(f.value()));
    return buf;
}

std::string statedFingerprint(const std::string& text) {
    const std::string key = "Fingerprint: `";
    size_t at = text.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    size_t end = text.find('`', at);
    if (end == std::string::npos) return {};
    return text.substr(at, end - at);
}

bool writeReport(const Machines& machines, const ReportSpec& spec, std::string* why) {
    if (!makeDir(spec.outDir)) {
        if (why) *why = "cannot make " + spec.outDir;
        return false;
    }
    int64_t total = 0;
    for (int m : kMachineList)
        total += spec.spins * static_cast<int64_t>(machines.bets(m).size()) * rules::maxLinesFor(m) +
                 spec.visitRunSpins * 2 * static_cast<int64_t>(std::size(kPlotVisitLengths));
    total += spec.visitRunSpins;  // the fixed-hour comparison
    std::ostringstream md;
    md << "# Balance report\n\n"
       << "The machines' returns as the game's own rules play them (the spin core, the outcome steering with "
          "the "
          "income and the award rungs, the settlement with free spins and jackpots, experience and levels), "
          "measured by `tovrana_sim`. Written by `tovrana_sim report`; regenerate with "
          "`cmake --build build --target balance_report` after any change to the machine lists or the rules, "
          "and do not edit it by hand.\n\n"
       << "Fingerprint: `" << fingerprint(machines, spec)
       << "` (the machine lists, the level thresholds, every resting picture settled at every bet and line "
          "count, the first "
       << kDigestEachSpins << " spins at each of them (" << kDigestSpins
       << " at the highest bet) and in visits, and the settings below; `tests/tools/sim/Report.test.cpp` "
          "fails when it no longer matches).\n\n"
       << "Settings: " << spec.spins << " spins per machine, bet and line count in one endless visit, "
       << spec.visitRunSpins << " per configuration and visit length, seed " << spec.seed << ", in "
       << kReportStreams
       << " independent runs of equal length (each from a fresh record: bet and lines fixed, a balance "
          "that never runs out, level-ups that do not stop play; one endless visit, or visits of a fixed "
          "length); sessions: "
       << spec.sessions << " per machine from a fresh record.\n\n"
       << "How to read it: the return is the coins won (free spins' wins included) per coin staked; its "
          "interval is the 95 % confidence interval from the spread of the "
       << kReportStreams
       << " independent runs (Student's t; the steering's cycle, the income climbing back to the top rung, "
          "is longer than any batch of spins, and batch means were too wide by up to twice; "
          "`tests/tools/sim/Interval.test.cpp` checks the interval against repeated runs). A hit is a spin "
          "that won coins or free spins; coin hits count the spins that won coins. Volatility is the "
          "standard deviation of one spin's result (win minus stake) in stakes. \"Forced\" "
          "is "
          "the share of spins whose stops the award ladder chose, by rung. The designed band is "
       << pct(kBandLow, 0) << " to " << pct(kBandHigh, 0) << " (assets/MACHINES.md has the design).\n\n";

    Progress progress(total, "report");
    std::vector<std::string> summary;
    std::vector<std::string> ladderNotes;
    std::vector<std::string> visitRows;
    std::vector<std::string> warnings;
    int highAbove = 0;
    std::ostringstream body;
    for (int m : kMachineList) {
        const std::vector<int> bets = machines.bets(m);
        const int maxLines = rules::maxLinesFor(m);
        std::vector<Row> rows;
        std::vector<RunStats> topVisits, lowVisits;
        for (int bet : bets)
            for (int lines = 1; lines <= maxLines; ++lines) {
                RunSpec r;
                r.machine = m;
                r.bet = bet;
                r.lines = lines;
                r.spins = spec.spins;
                r.seed = spec.seed;
                r.threads = spec.threads;
                r.streams = kReportStreams;
                const bool top = bet == bets.back() && lines == maxLines;
                const bool low = bet == bets.front() && lines == 1;
                r.trace = top || low;
                progress.setLabel(std::string("report: ") + machineKey(m) + " bet " + std::to_string(bet) +
                                  " x " + std::to_string(lines));
                Row row;
                row.bet = bet;
                row.lines = lines;
                row.stats = runParallel(machines, r, &progress,
                                        top   ? &topVisits
                                        : low ? &lowVisits
                                              : nullptr);
                row.base = exactBaseReturn(machines.core(m), bet, lines);
                rows.push_back(std::move(row));
            }
        const std::string key = machineKey(m);
        const std::string title = machineTitle(m);
        const Row& low = rows.front();
        const Row& high = rows.back();
        if (bandOf(high.stats.rtp(), high.stats.rtpHalfWidth95()) == Band::Above) ++highAbove;
        ladderNotes.push_back(title + " " + fixed(100 * (high.stats.rtp() - high.base.totalReturn), 1) +
                              " points at bet " + std::to_string(high.bet) + " × " +
                              std::to_string(high.lines));
        summary.push_back("| " + title + " | " + std::to_string(low.bet) + " × " + std::to_string(low.lines) +
                          " | " + pct(low.stats.rtp()) + " ± " + pct(low.stats.rtpHalfWidth95()) + " | " +
                          std::to_string(high.bet) + " × " + std::to_string(high.lines) + " | " +
                          pct(high.stats.rtp()) + " ± " + pct(high.stats.rtpHalfWidth95()) + " |");

        // The lowest and the highest bet in visits of each length.
        std::vector<VisitSeries> series;
        for (const Row* r : {&low, &high}) {
            VisitSeries v;
            v.label = "bet " + betLines(r->bet, r->lines) + (r->lines == 1 ? " line" : " lines");
            v.endless = r->stats.rtp();
            std::string cells;
            std::vector<std::string> above;
            for (int64_t n : kPlotVisitLengths) {
                progress.setLabel("report: " + key + " bet " + std::to_string(r->bet) + " x " +
                                  std::to_string(r->lines) + " in visits of " + std::to_string(n));
                const RunStats vs = visitRun(machines, spec, m, r->bet, r->lines, n, 0, &progress);
                v.lengths.push_back(n);
                v.rtp.push_back(vs.rtp());
                v.halfWidth.push_back(vs.rtpHalfWidth95());
                const bool shown = std::find(std::begin(kVisitLengths), std::end(kVisitLengths), n) !=
                                   std::end(kVisitLengths);
                if (shown)
                    cells += " " + pct(vs.rtp(), 2) + " ± " + fixed(100 * vs.rtpHalfWidth95(), 2) + " |";
                if (vs.rtp() + std::max(vs.rtpHalfWidth95(), 0.0) >= 1.0)
                    above.push_back(std::to_string(n) + " (" + pct(vs.rtp(), 2) + ")");
            }
            visitRows.push_back("| " + title + " | " + betLines(r->bet, r->lines) + " |" + cells + " " +
                                pct(r->stats.rtp(), 2) + " ± " + fixed(100 * r->stats.rtpHalfWidth95(), 2) +
                                " |");
            if (!above.empty()) {
                std::string w = "- **" + title + " at bet " + betLines(r->bet, r->lines) +
                                " pays back 100 % or more of what is staked** in visits of ";
                for (size_t i = 0; i < above.size(); ++i)
                    w += (i == 0 ? "" : i + 1 == above.size() ? " and " : ", ") + above[i];
                w += " spins, against " + pct(r->stats.rtp(), 2) + " in one endless visit.";
                warnings.push_back(w);
            }
            series.push_back(std::move(v));
        }

        body << "## " << title << "\n\n"
             << "| Bet | Lines | Return | ± 95 % | Base draw | Ladder adds | Hit | Coin hits | Free spins | "
                "Jackpot | Forced per M spins (rungs 1–"
             << rules::defaultLadder(m).rungs << ") | Volatility | Largest win |\n"
             << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (Row& r : rows) {
            const RunStats& s = r.stats;
            std::string rungs;
            for (int k = 1; k <= rules::defaultLadder(m).rungs; ++k)
                rungs += (k > 1 ? "/" : "") + fixed(1e6 * s.share(s.forcedByRung[k]), 0);
            body << "| " << r.bet << " | " << r.lines << " | " << pct(s.rtp()) << " | "
                 << pct(s.rtpHalfWidth95()) << " | " << pct(r.base.totalReturn) << " | "
                 << fixed(100 * (s.rtp() - r.base.totalReturn), 2) << " | " << pct(s.share(s.hits), 1)
                 << " | " << pct(s.share(s.coinHits), 1) << " | " << oneIn(s.share(s.freeSpinSpins)) << " | "
                 << oneIn(s.share(s.jackpots)) << " | " << fixed(1e6 * s.share(s.forced), 0) << " (" << rungs
                 << ") | " << fixed(s.volatility(), 2) << " | " << s.largestWin << " |\n";
        }
        body << "\n";
        for (size_t i = 0; i < rows.size();) {
            std::vector<const Row*> same;
            size_t j = i;
            for (; j < rows.size() && rows[j].bet == rows[i].bet; ++j) same.push_back(&rows[j]);
            body << bandSentence(m, rows[i].bet, bets.back(), same) << "\n";
            i = j;
        }
        body << riseSentence(m, bets, rows) << "\n";

        // Sessions at the bet a visit starts with (1 per line, 1 line).
        SessionSpec ss;
        ss.machine = m;
        ss.sessions = spec.sessions;
        ss.seed = spec.seed;
        ss.threads = spec.threads;
        ss.keepPaths = spec.sessions;  // the fan's quartiles are over them all
        progress.setLabel("report: " + key + " sessions");
        const std::vector<SessionResult> sessions = runSessions(machines, ss, nullptr);
        const SessionSummary sum = summarise(sessions);
        body << "\nA session from a fresh record (" << kFreshCoins
             << " coins, level 1) at the bet the machine screen starts with (1 per line, 1 line), pressing "
                "spin "
                "whenever the screen is idle until the coins no longer cover the stake: the coins last "
             << fixed(sum.spinsMedian, 0) << " spins (median; quartiles " << fixed(sum.spinsQ1, 0) << " to "
             << fixed(sum.spinsQ3, 0) << "), about " << fixed(sum.minutesMedian, 1)
             << " minutes of play at the reels' spin times";
        if (sum.cutOff)
            body << "; " << sum.cutOff << " sessions were still playing after " << ss.maxSpins << " spins";
        body << ".\n\n";
        if (!sum.levels.empty()) {
            body << "| Level reached | Sessions that reach it | Spins it takes (median) | Minutes of play "
                    "(median) "
                    "|\n|---|---|---|---|\n";
            for (const LevelFigures& l : sum.levels)
                body << "| " << l.level << " | " << pct(l.reached, 1) << " | " << fixed(l.spins, 0) << " | "
                     << fixed(l.minutes, 1) << " |\n";
            body << "\n";
        }
        const std::string topTitle = title + ", bet " + std::to_string(high.bet) + " x " +
                                     std::to_string(high.lines) + (high.lines == 1 ? " line" : " lines");
        const std::string lowTitle = title + ", bet 1 x 1 line";
        const std::string files[6] = {key + "-convergence.png",     key + "-wins.png",
                                      key + "-low-convergence.png", key + "-low-wins.png",
                                      key + "-sessions.png",        key + "-visits.png"};
        if (!plotConvergence(spec.outDir + "/" + files[0], topTitle, topVisits, high.stats, why) ||
            !plotWinSizes(spec.outDir + "/" + files[1], topTitle, high.stats, why) ||
            !plotConvergence(spec.outDir + "/" + files[2], lowTitle, lowVisits, low.stats, why) ||
            !plotWinSizes(spec.outDir + "/" + files[3], lowTitle, low.stats, why) ||
            !plotBalanceFan(spec.outDir + "/" + files[4], lowTitle + ", from 800 coins", sessions, why) ||
            !plotVisitReturns(spec.outDir + "/" + files[5], title, series, why))
            return false;
        body << "![" << title << ": return by visit length](" << files[5] << ")\n\n"
             << "![" << title << ": return converging at the highest bet](" << files[0] << ")\n\n"
             << "![" << title << ": win sizes at the highest bet](" << files[1] << ")\n\n"
             << "![" << title << ": return converging at bet 1](" << files[2] << ")\n\n"
             << "![" << title << ": win sizes at bet 1](" << files[3] << ")\n\n"
             << "![" << title << ": balance over a session](" << files[4] << ")\n\n";
    }
    progress.finish();
    md << "## Lowest and highest bet\n\n| Machine | Lowest bet × lines | Return | Highest bet × lines | "
          "Return "
          "|\n|---|---|---|---|---|\n";
    for (const std::string& s : summary) md << s << "\n";
    md << "\nWhat stands out: below the maximum bet the award ladder is climbed once early in a visit and "
          "then "
          "waits on its top rung, which acts only at the maximum bet, so the returns there are the base "
          "draw's "
          "(the \"Ladder adds\" column stays within its noise). At the maximum bet the top rung fires each "
          "time "
          "the income climbs back from its reset, and the ladder adds ";
    for (size_t i = 0; i < ladderNotes.size(); ++i)
        md << (i == 0 ? "" : i + 1 == ladderNotes.size() ? " and " : ", ") << ladderNotes[i];
    md << "; " << highAbove << " of " << ladderNotes.size()
       << " machines' highest bets lie above the designed band.\n\n";

    // The same rules with the clock an exact hour apart between visits.
    progress.setLabel("report: classic bet 1 x 1 in visits of 10, an hour apart");
    const RunStats hourly = visitRun(machines, spec, LEVEL_CLASSIC, 1, 1, 10, kVisitGap, &progress);
    md << "## Returns by visit length\n\n"
       << "Players do not play one endless visit. Here each visit is a new machine screen, the player "
          "leaving "
          "through the back button after a fixed number of spins and coming back later: the screen starts on "
          "the rung the record stores (rung 1; it is never written back), so the award ladder is climbed "
          "again "
          "on every visit, while the income, which is kept in the record, carries over, and decides how fast "
          "(so do the bet, the lines and any free spins still owed, through the screen's restore point). "
          "This "
          "is the game as designed. Each screen seeds the generator with its clock; the visits here are "
          "between 30 and 90 minutes apart (drawn). At an exact hour apart every visit's seed keeps the same "
          "low bits, the draws' low bits repeat from visit to visit, and the figures depend on the seed: "
          "Classic at bet 1 × 1 in visits of 10 spins returns "
       << pct(hourly.rtp(), 1) << " ± " << fixed(100 * hourly.rtpHalfWidth95(), 1)
       << " % an hour apart at this seed, against the drawn gaps' figure below.\n\n"
       << "| Machine | Bet × lines | Visits of 10 | 50 | 100 | 500 | One endless visit |\n"
          "|---|---|---|---|---|---|---|\n";
    for (const std::string& r : visitRows) md << r << "\n";
    md << "\n";
    if (warnings.empty())
        md << "No configuration pays back 100 % in visits of any length shown.\n\n";
    else
        md << "Warnings (the return's interval reaches 100 % at some visit length; below the maximum bet "
              "the income only moves by stakes and wins, so short visits drain it back to the rungs and the "
              "return settles at 100 %, at the maximum bet the top rung's reset gives coins away and it can "
              "go beyond):\n\n";
    for (const std::string& w : warnings) md << w << "\n";
    md << "\n" << body.str();

    const std::string path = spec.outDir + "/README.md";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << md.str();
    if (!out) {
        if (why) *why = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace sim
