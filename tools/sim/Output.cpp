/*
 * Turns simulation figures into text: one run, or a set of sessions, each as an aligned table or
 * as one JSON object. A run goes straight from its spec and stats into runTable or runJson.
 * Sessions first pass through summarise, which reduces them to medians, quartiles and per-level
 * figures by way of quantile, and that summary then feeds sessionTable or sessionJson. The
 * functions share no state and return strings; printing or saving them is left to the caller.
 */
#include "Output.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

// The format must consume exactly one double. Output is cut at 63 characters, so long literal text
// does not belong in it. The decimal mark follows the C locale in force, and the JSON writers need
// one that uses a point.
std::string fmt(const char* f, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

std::string num(int64_t v) {
    return std::to_string(v);
}

}  // namespace

std::string runTable(const RunSpec& spec, const RunStats& s) {
    std::string out;
    // Pads the key to 22 columns so the values line up. A key of 22 characters or more would be
    // cut or run into its value.
    auto row = [&out](const std::string& k, const std::string& v) {
        std::string key = k;
        key.resize(22, ' ');
        out += key + v + "\n";
    };
    row("machine", machineKey(spec.machine));
    row("bet x lines", std::to_string(spec.bet) + " x " + std::to_string(spec.lines));
    row("seed / threads", std::to_string(spec.seed) + " / " + std::to_string(spec.threads));
    // A visit length of 0 selects the endless text, and the gap is then not shown; with visits, a
    // gap of 0 means drawn gaps.
    row("visits", spec.visitSpins > 0
                      ? "of " + num(spec.visitSpins) + " spins, " +
                            (spec.visitGap > 0 ? num(spec.visitGap) + " s apart" : "drawn gaps")
                      : "one endless visit");
    row("spins", num(s.spins) + " (" + num(s.paidSpins) + " paid, " + num(s.spins - s.paidSpins) + " free)");
    row("staked / won", num(s.staked) + " / " + num(s.won));
    // A negative half-width means there is no interval to show, so the table leaves it out and the
    // JSON writes null.
    const double ci = s.rtpHalfWidth95();
    // Shares are fractions, scaled by 100 in the table but left raw in the JSON: 0.91234 appears
    // here as 91.234 % and there as 0.912340.
    row("return", fmt("%.3f %%", 100 * s.rtp()) + (ci >= 0 ? fmt(" +- %.3f %% (95 %%)", 100 * ci) : ""));
    row("hit frequency", fmt("%.3f %%", 100 * s.share(s.hits)) + " (coins or free spins; coins " +
                             fmt("%.3f %%)", 100 * s.share(s.coinHits)));
    row("free-spin frequency", fmt("%.4f %%", 100 * s.share(s.freeSpinSpins)));
    row("jackpot frequency", fmt("%.5f %%", 100 * s.share(s.jackpots)));
    std::string rungs;
    // Lists just the rungs that occurred, and with none the whole bracket is dropped. Each figure
    // is a share of the run's spins, not of the forced ones.
    for (int r = 1; r <= 7; ++r)
        if (s.forcedByRung[r])
            rungs += " " + std::to_string(r) + ":" + fmt("%.3f%%", 100 * s.share(s.forcedByRung[r]));
    row("forced", fmt("%.3f %%", 100 * s.share(s.forced)) + (rungs.empty() ? "" : " (rung" + rungs + ")"));
    row("volatility", fmt("%.3f stakes per spin", s.volatility()));
    row("largest win", num(s.largestWin));
    return out;
}

std::string runJson(const RunSpec& spec, const RunStats& s) {
    std::string o = "{";
    // The opening brace alone makes the size 1, so the first key gets no comma and later ones do.
    // Each call must be followed by exactly one value, or the object stops being valid JSON.
    auto key = [&o](const char* k) {
        if (o.size() > 1) o += ",";
        o += "\"";
        o += k;
        o += "\":";
    };
    key("machine");
    o += std::string("\"") + machineKey(spec.machine) + "\"";
    key("bet");
    o += std::to_string(spec.bet);
    key("lines");
    o += std::to_string(spec.lines);
    key("seed");
    o += std::to_string(spec.seed);
    key("threads");
    o += std::to_string(spec.threads);
    key("visit_spins");
    o += num(spec.visitSpins);
    key("visit_gap");
    o += num(spec.visitGap);
    key("spins");
    o += num(s.spins);
    key("paid_spins");
    o += num(s.paidSpins);
    key("staked");
    o += num(s.staked);
    key("won");
    o += num(s.won);
    key("rtp");
    o += fmt("%.6f", s.rtp());
    key("rtp_ci95");
    const double ci = s.rtpHalfWidth95();
    o += ci >= 0 ? fmt("%.6f", ci) : "null";
    key("hit_frequency");
    o += fmt("%.6f", s.share(s.hits));
    key("coin_hit_frequency");
    o += fmt("%.6f", s.share(s.coinHits));
    key("free_spin_frequency");
    o += fmt("%.6f", s.share(s.freeSpinSpins));
    key("free_spins_granted");
    o += num(s.freeSpinsGranted);
    key("jackpot_frequency");
    o += fmt("%.8f", s.share(s.jackpots));
    key("jackpots");
    o += num(s.jackpots);
    key("forced_share");
    o += fmt("%.6f", s.share(s.forced));
    key("forced_share_by_rung");
    o += "[";
    // Unlike the table, this writes all seven rungs, zeros included, so array position i stands
    // for rung i + 1.
    for (int r = 1; r <= 7; ++r) o += (r > 1 ? "," : "") + fmt("%.6f", s.share(s.forcedByRung[r]));
    o += "]";
    key("volatility");
    o += fmt("%.6f", s.volatility());
    key("largest_win");
    o += num(s.largestWin);
    key("levels_gained");
    o += num(s.levelsGained);
    key("play_hours");
    o += fmt("%.3f", s.playSeconds / 3600.0);
    o += "}\n";
    return o;
}

double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    // Sorts the function's own copy, so the caller's order survives. This matters in summarise,
    // which passes the same vector several times.
    std::sort(v.begin(), v.end());
    // For 10, 20, 30, 40 and q 0.25 the position is 0.75, so the result lies three quarters of the
    // way from 10 to 20, which is 17.5. q must lie in 0 to 1.
    const double at = q * static_cast<double>(v.size() - 1);
    const size_t lo = static_cast<size_t>(at);
    // At q = 1 the lower index is already the last element; the clamp keeps the upper one inside
    // the vector.
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

SessionSummary summarise(const std::vector<SessionResult>& sessions) {
    SessionSummary s;
    s.sessions = static_cast<int>(sessions.size());
    std::vector<double> spins, minutes;
    for (const SessionResult& r : sessions) {
        spins.push_back(static_cast<double>(r.spins));
        minutes.push_back(r.seconds / 60.0);
        if (r.cutOff) s.cutOff += 1;
    }
    s.spinsQ1 = quantile(spins, 0.25);
    s.spinsMedian = quantile(spins, 0.5);
    s.spinsQ3 = quantile(spins, 0.75);
    s.minutesMedian = quantile(minutes, 0.5);
    // Starts at 2 because each level is measured from the one before it. The per-level arrays must
    // therefore be indexable from 1 to kMaxTrackedLevel.
    for (int level = 2; level <= kMaxTrackedLevel; ++level) {
        std::vector<double> took, tookMinutes;
        for (const SessionResult& r : sessions) {
            // A negative entry marks a level the session did not reach. Both ends are needed,
            // since the figure is their difference: level 2 at spin 40 and level 3 at spin 100
            // gives 60 spins for level 3.
            if (r.spinsAtLevel[level] < 0 || r.spinsAtLevel[level - 1] < 0) continue;
            took.push_back(static_cast<double>(r.spinsAtLevel[level] - r.spinsAtLevel[level - 1]));
            tookMinutes.push_back((r.secondsAtLevel[level] - r.secondsAtLevel[level - 1]) / 60.0);
        }
        // Stops at the first level with no samples, so the list has no gaps. It also means
        // sessions is not empty when the share below divides by its size.
        if (took.empty()) break;
        LevelFigures f;
        f.level = level;
        f.reached = static_cast<double>(took.size()) / static_cast<double>(sessions.size());
        f.spins = quantile(took, 0.5);
        f.minutes = quantile(tookMinutes, 0.5);
        s.levels.push_back(f);
    }
    return s;
}

std::string sessionTable(const SessionSpec& spec, const SessionSummary& s) {
    std::string out;
    out += std::string("machine               ") + machineKey(spec.machine) + ", bet " +
           std::to_string(spec.bet) + " x " + std::to_string(spec.lines) +
           (spec.lines == 1 ? " line" : " lines") + ", from " + std::to_string(kFreshCoins) + " coins\n";
    out +=
        "sessions              " + std::to_string(s.sessions) + " (seed " + std::to_string(spec.seed) + ")";
    // Cut-off sessions still count in the medians with the spins they had played, so the table
    // says how many there were.
    if (s.cutOff)
        out += ", " + std::to_string(s.cutOff) + " still playing at " + num(spec.maxSpins) + " spins";
    out += "\n";
    out += "spins the coins last  median " + fmt("%.0f", s.spinsMedian) + ", quartiles " +
           fmt("%.0f", s.spinsQ1) + " - " + fmt("%.0f", s.spinsQ3) + "\n";
    out += "minutes of play       median " + fmt("%.1f", s.minutesMedian) + "\n";
    for (const LevelFigures& l : s.levels)
        out += "level " + std::to_string(l.level) + "               " +
               fmt("%.0f %% reach it", 100 * l.reached) + ", median " + fmt("%.0f spins", l.spins) + ", " +
               fmt("%.1f min", l.minutes) + "\n";
    return out;
}

std::string sessionJson(const SessionSpec& spec, const SessionSummary& s) {
    std::string o =
        "{\"machine\":\"" + std::string(machineKey(spec.machine)) + "\",\"bet\":" + std::to_string(spec.bet) +
        ",\"lines\":" + std::to_string(spec.lines) + ",\"coins\":" + std::to_string(kFreshCoins) +
        ",\"seed\":" + std::to_string(spec.seed) + ",\"sessions\":" + std::to_string(s.sessions) +
        ",\"cut_off\":" + std::to_string(s.cutOff) + ",\"spins_q1\":" + fmt("%.1f", s.spinsQ1) +
        ",\"spins_median\":" + fmt("%.1f", s.spinsMedian) + ",\"spins_q3\":" + fmt("%.1f", s.spinsQ3) +
        ",\"minutes_median\":" + fmt("%.2f", s.minutesMedian) + ",\"levels\":[";
    for (size_t i = 0; i < s.levels.size(); ++i) {
        const LevelFigures& l = s.levels[i];
        // The explicit std::string is needed: without it, two character pointers would be added,
        // which does not compile.
        o += (i ? "," : "") + std::string("{\"level\":") + std::to_string(l.level) +
             ",\"reached\":" + fmt("%.4f", l.reached) + ",\"spins_median\":" + fmt("%.1f", l.spins) +
             ",\"minutes_median\":" + fmt("%.2f", l.minutes) + "}";
    }
    o += "]}\n";
    return o;
}

}  // namespace sim
