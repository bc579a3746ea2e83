// tovrana_machinemath <assets folder>
// Prints, in Markdown, each machine's strip, its exact base-draw returns per
// bet and lines played, and what each forced combination of the award ladder
// pays, read from the packaged property lists.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "MachineMath.h"
#include "SteeredReturns.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "rules/MachineFacts.h"
#include "rules/Settlement.h"

using namespace machinemath;

namespace {

// One forced picture: elements (-1: base drawn) and stop rows (0: base drawn).
struct Forced {
    // Rung of the award ladder, counted from 1.
    int rung;
    int elem[3];
    int rows[3];
};

int lineOf(const int (&rows)[3]) {
    static const int pattern[5][3] = {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1}};
    for (int l = 0; l < 5; ++l)
        if (rows[0] == pattern[l][0] && rows[1] == pattern[l][1] && rows[2] == pattern[l][2]) return l + 1;
    return 0;
}

// Lists the pictures each rung can force, rung by rung; a level that is none of the three named
// takes the last branch. The list is written out here, while printSteered plays
// rules::defaultLadder, so a change to one does not reach the other.
std::vector<Forced> forcedOf(int level) {
    std::vector<Forced> f;
    const int mid[3] = {2, 2, 2};
    auto add = [&f](int rung, std::initializer_list<int> e, const int(&r)[3]) {
        Forced x{rung, {}, {r[0], r[1], r[2]}};
        int i = 0;
        // Writes without a bounds check, so a call may pass at most three elements.
        for (int v : e) x.elem[i++] = v;
        f.push_back(x);
    };
    const int lines[5][3] = {{2, 2, 2}, {1, 1, 1}, {3, 3, 3}, {1, 2, 3}, {3, 2, 1}};
    if (level == LEVEL_CLASSIC) {
        // One reel is held on the middle row and the other two are left to the base draw, once for
        // each reel.
        add(1, {10, -1, -1}, {2, 0, 0});
        add(1, {-1, 10, -1}, {0, 2, 0});
        add(1, {-1, -1, 10}, {0, 0, 2});
        // Keeps the mixed triples of elements 1 to 3 in rising order, seven in all from 1,1,2 to
        // 2,3,3. Other orders would repeat the same codes, since comparison ignores position.
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y)
                for (int z = 1; z <= 3; ++z)
                    if (!(x == y && y == z) && x <= y && y <= z) add(2, {x, y, z}, mid);
        add(3, {10, 10, 10}, mid);
        add(3, {0, 0, 0}, mid);
        add(4, {3, 3, 3}, mid);
        add(5, {5, 5, 5}, mid);
        add(6, {1, 1, 1}, mid);
        add(7, {4, 4, 4}, mid);
    } else if (level == LEVEL_FRUIT) {
        add(1, {0, 5, 8}, mid);
        add(2, {4, 4, 10}, mid);
        add(3, {2, 2, 7}, mid);
        add(4, {1, 1, 1}, mid);
        add(5, {3, 3, 3}, mid);
    } else if (level == LEVEL_ANIMAL) {
        // Rungs 1 to 6 are listed on the three straight lines: middle, top, then bottom.
        for (int s = 0; s < 3; ++s) {
            const int(&r)[3] = lines[s];
            add(1, {7, 3, 3}, r);
            add(1, {3, 7, 3}, r);
            add(1, {3, 3, 7}, r);
            add(2, {6, 6, 6}, r);
            add(3, {10, 10, 10}, r);
            add(4, {8, 8, 8}, r);
            add(5, {0, 0, 0}, r);
            add(6, {1, 1, 1}, r);
        }
        add(7, {4, 4, 4}, lines[1]);
        add(7, {4, 4, 4}, lines[0]);
    } else {
        add(1, {2, 0, 6}, lines[2]);
        for (int l = 0; l < 5; ++l) add(2, {7, 7, 7}, lines[l]);
        for (int l = 0; l < 5; ++l) add(3, {11, 11, 11}, lines[l]);
        for (int l = 0; l < 5; ++l) add(4, {3, 3, 3}, lines[l]);
        for (int l = 0; l < 5; ++l) add(5, {1, 1, 1}, lines[l]);
        for (int l = 0; l < 4; ++l) {
            add(6, {1, 8, 8}, lines[l]);
            add(6, {8, 1, 8}, lines[l]);
            add(6, {8, 8, 1}, lines[l]);
        }
        for (int l = 0; l < 5; ++l) add(7, {5, 5, 5}, lines[l]);
    }
    return f;
}

void printForced(const Machine& m) {
    std::printf(
        "\nForced combinations, on the line their rows lie on (codes over every base draw of the reels "
        "that are not forced; the win at each bet is for the lowest code):\n\n");
    std::printf(
        "| Rung | Elements | Rows | Line | Ids shown | Code | Win at each bet "
        "|\n|---|---|---|---|---|---|---|\n");
    for (const Forced& f : forcedOf(m.level)) {
        std::set<int> codes;
        std::set<std::string> shown;
        int line = lineOf(f.rows);
        const int* lr = lineRows(line ? line : 1);
        int free[3], nfree = 0;
        // A reel is free if either its element or its row is left open. free lists such reels in
        // rising order, which the decoding below relies on.
        for (int r = 0; r < 3; ++r)
            if (f.elem[r] < 0 || f.rows[r] == 0) free[nfree++] = r;
        // Each free reel has 2 * drawn stops, so two free reels with a drawn of 10 make 400
        // combinations, and none free leaves exactly one.
        long combos = 1;
        for (int i = 0; i < nfree; ++i) combos *= 2L * m.drawn;
        for (long c = 0; c < combos; ++c) {
            ReelPicture reels[3];
            long rest = c;
            for (int r = 0, k = 0; r < 3; ++r) {
                int e = f.elem[r], row = f.rows[r];
                // c is read as a number in base 2 * drawn with one digit per free reel, so
                // counting c up visits each combination once. A digit of 7 means element 3 on row
                // 2.
                if (k < nfree && free[k] == r) {
                    int pick = static_cast<int>(rest % (2L * m.drawn));
                    rest /= 2L * m.drawn;
                    e = pick / 2, row = pick % 2 + 1, ++k;
                }
                reels[r] = picture(m, e, row);
            }
            Fields fl = {reels[0].row[lr[0]], reels[1].row[lr[1]], reels[2].row[lr[2]]};
            codes.insert(winGold(fl, m.rows));
            // Recorded only when nothing is drawn, so shown holds one string or none, and an empty
            // set prints as "(others drawn)".
            if (nfree == 0) shown.insert(fl[0] + "," + fl[1] + "," + fl[2]);
        }
        // The set is sorted, so its first and last entries are the lowest and highest code over
        // the draws.
        std::string code = codes.size() == 1
                               ? std::to_string(*codes.begin())
                               : std::to_string(*codes.begin()) + "…" + std::to_string(*codes.rbegin());
        std::string wins;
        for (int b : m.bets) {
            // A fresh tally per bet keeps one bet's win out of the next. The lowest code is
            // settled because it is the least the forced picture can be worth.
            rules::SettleTally r;
            rules::applyAward(m.level, *codes.begin(), b, r);
            wins += (wins.empty() ? "" : " · ") + std::to_string(b) + ": " + std::to_string(r.win);
            if (r.freeSpins) wins += " +" + std::to_string(r.freeSpins) + " free";
            if (r.jackpotFlag) wins += " jackpot";
        }
        char elemText[48], rowText[32];
        // For rows 0 means drawn and prints as a dot. Elements are tested for a negative value
        // instead, because 0 is a real strip element.
        auto part = [](int v, const char* none) {
            return v < 0 || v == 0 ? std::string(none) : std::to_string(v);
        };
        // The temporary strings behind c_str() live until the call ends, so the pointers stay
        // valid while snprintf copies from them.
        std::snprintf(elemText, sizeof elemText, "%s-%s-%s",
                      f.elem[0] < 0 ? "·" : std::to_string(f.elem[0]).c_str(),
                      f.elem[1] < 0 ? "·" : std::to_string(f.elem[1]).c_str(),
                      f.elem[2] < 0 ? "·" : std::to_string(f.elem[2]).c_str());
        std::snprintf(rowText, sizeof rowText, "%s,%s,%s", part(f.rows[0], "·").c_str(),
                      part(f.rows[1], "·").c_str(), part(f.rows[2], "·").c_str());
        std::printf("| %d | %s | %s | %d | %s | %s | %s |\n", f.rung, elemText, rowText, line ? line : 1,
                    shown.empty() ? "(others drawn)" : shown.begin()->c_str(), code.c_str(), wins.c_str());
    }
}

// Codes with a meaning of their own (free spins, jackpots) that a line reaches
// only as the sum of several rows: a design slip, listed so it can be fixed.
void printAccidents(const Machine& m) {
    std::set<int> special = {11, 111, 13};
    if (m.level == LEVEL_FRUIT) special.insert({12, 1200});
    if (m.level == LEVEL_ANIMAL) special.insert(2000);
    if (m.level == LEVEL_PIRATES) special.insert(5000);
    // "0" belongs to the set because picture leaves it in cells without a symbol. Ids that repeat
    // on the strip are taken once, so each line is tested once: five different ids make 6 * 6 * 6
    // = 216 lines.
    std::vector<std::string> symbols = {"0"};
    for (const auto& id : m.ids)
        if (std::find(symbols.begin(), symbols.end(), id) == symbols.end()) symbols.push_back(id);
    int accidents = 0, lost = 0;
    for (const auto& a : symbols)
        for (const auto& b : symbols)
            for (const auto& c : symbols) {
                std::vector<size_t> paying;
                int code = winGold({a, b, c}, m.rows, &paying);
                bool specialRowPaid = false;
                // Looks at the award of each row that paid, not at the sum, to notice a special
                // row whose code is hidden by another row's award.
                for (size_t r : paying)
                    if (special.count(std::stoi(m.rows[r][0]))) specialRowPaid = true;
                // Rows worth 10 and 1 that pay together give 11, a special code neither holds
                // alone, and count as an accident. A row worth 11 paying with one worth 5 gives 16
                // and goes to lost.
                if (special.count(code) && paying.size() > 1) {
                    ++accidents;
                    std::printf("- accidental code %d on the line %s,%s,%s\n", code, a.c_str(), b.c_str(),
                                c.c_str());
                } else if (specialRowPaid && paying.size() > 1) {
                    ++lost;
                }
            }
    std::printf(
        "\nLines whose code is a special code reached only by a sum of rows: %d. Lines where a free-spin or "
        "jackpot row pays together with another row (an ordinary code): %d.\n",
        accidents, lost);
}

void printMachine(const Machine& m) {
    std::printf("\n## %s\n\nStrip (element: name/id):", m.name.c_str());
    // names is read by the index of ids, so it must be at least as long.
    for (size_t i = 0; i < m.ids.size(); ++i)
        std::printf(" %zu:%s/%s", i, m.names[i].c_str(), m.ids[i].c_str());
    std::printf("\n\nRows:");
    // Each paytable row needs its award and three symbols; a shorter one would be read past its
    // end.
    for (const auto& r : m.rows)
        std::printf(" %s,%s,%s,%s;", r[0].c_str(), r[1].c_str(), r[2].c_str(), r[3].c_str());
    std::printf(
        "\n\n| Bet | Lines | Coin return | Free spins per spin | Return with free spins | Hit rate | Jackpot "
        "odds |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    // Every pair of bet and lines costs a full enumeration, so the time grows with the cube of the
    // drawn range.
    for (int b : m.bets)
        for (int l = 1; l <= m.maxLines; ++l) {
            Returns r = enumerate(m, b, l);
            // Adding 0.5 rounds to the nearest whole number: a rate of 0.0004 prints as 1 in 2500.
            // A rate of 0 takes the dash and is never divided by.
            std::string jp = r.jackpotRate > 0
                                 ? "1 in " + std::to_string(static_cast<long>(1 / r.jackpotRate + 0.5))
                                 : "–";
            std::printf("| %d | %d | %.2f %% | %.4f | %.2f %% | %.1f %% | %s |\n", b, l, 100 * r.coinReturn,
                        r.freeSpinsPerSpin, 100 * r.totalReturn, 100 * r.hitRate, jp.c_str());
        }
    printForced(m);
    printAccidents(m);
    // To six places, for the rule tests that pin the game's own enumeration to these.
    std::printf("\nExact base draw at %d lines (coin return, free spins per spin):\n\n", m.maxLines);
    for (int b : m.bets) {
        Returns r = enumerate(m, b, m.maxLines);
        std::printf("- bet %d: %.6f, %.6f\n", b, r.coinReturn, r.freeSpinsPerSpin);
    }
}

// The steering's figures per bet at the machine's maximum lines over the
// rule tests' sample (rules::sampleSteering), with the spread that a change
// of draw order alone would move them by: four standard deviations of the
// sample's sum, from the spread of its runs.
void printSteered(int level, const MachineTable& table) {
    const rules::MachineFacts& facts = rules::factsOf(level);
    // One core serves all bets, as sampleSteering takes it const and starts each run with its own
    // steering and play state.
    rules::SpinCore core(level, table, rules::defaultLadder(level));
    std::printf("\nSteered figures (%d runs of %d spins from a fresh record, %d lines):\n\n",
                rules::kSampleRuns, rules::kSampleSpins, facts.maxLines);
    std::printf("| Bet | Return | ± 4 sd | Forced spins | ± 4 sd |\n|---|---|---|---|---|\n");
    // Sums over the bets, for the table by rung; a single bet decides each rung less often.
    rules::SteeredFigures all;
    for (int i = 0; i < facts.betCount; ++i) {
        const int bet = facts.bets[i];
        rules::SteeredFigures runs[rules::kSampleRuns];
        rules::SteeredFigures sum = rules::sampleSteering(core, bet, facts.maxLines, runs);
        all += sum;
        double r2 = 0, f2 = 0;
        const double meanF = double(sum.forced) / rules::kSampleRuns;
        for (const auto& run : runs) {
            // Deviations are taken from the pooled return, all coins paid over all coins staked,
            // not from the average of the runs' own rates.
            r2 += (run.returnRate() - sum.returnRate()) * (run.returnRate() - sum.returnRate());
            f2 += (double(run.forced) - meanF) * (double(run.forced) - meanF);
        }
        // The spread of a mean (or a sum) of n runs: that of one run over (times) sqrt(n).
        const double n = rules::kSampleRuns;
        // Dividing by n - 1 estimates the variance of one run. The return behaves as a mean, so
        // its variance is divided by n; the forced count is a sum, so its variance is multiplied.
        // With 32 runs, a run deviation of 0.08 in return prints 0.0566, and one of 5 forced spins
        // prints 113.
        std::printf("| %d | %.4f | %.4f | %lld | %.0f |\n", bet, sum.returnRate(),
                    4 * std::sqrt(r2 / (n - 1) / n), static_cast<long long>(sum.forced),
                    4 * std::sqrt(f2 / (n - 1) * n));
    }
    std::printf(
        "\nBy rung over all bets: how often a rung that came up forced (± 4 sd of a binomial share):\n\n");
    std::printf("| Rung | Forced | Climbed | Share | ± 4 sd |\n|---|---|---|---|---|\n");
    // Rungs count from 1 while the arrays count from 0.
    for (int r = 1; r <= facts.rungs; ++r) {
        const int64_t forced = all.forcedByRung[r - 1], decided = forced + all.climbedByRung[r - 1];
        const double p = all.forcingShare(r);
        // The deviation of a share p over N decisions is sqrt(p * (1 - p) / N): 0.5 over 400
        // decisions prints 0.100. A rung that never decided prints zeros.
        std::printf("| %d | %lld | %lld | %.3f | %.3f |\n", r, static_cast<long long>(forced),
                    static_cast<long long>(decided - forced), p,
                    decided > 0 ? 4 * std::sqrt(p * (1 - p) / double(decided)) : 0.0);
    }
}

}  // namespace

// An optional second argument limits the output to one machine and must equal its printed name,
// such as Fruit. A name that matches none prints nothing and still returns 0; a missing folder
// returns 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <assets folder>\n", argv[0]);
        return 2;
    }
    // Set before TVRConfig is made, since its tables are used below without any further loading
    // call.
    eng::FileUtils::instance().setSearchPaths({argv[1]});
    eng::RefPtr<TVRConfig> config = eng::adopt(new TVRConfig());
    // The table pointers lead into config, which must outlive this list.
    const struct {
        const char* name;
        int level;
        const MachineTable* table;
    } machines[] = {{"Classic", LEVEL_CLASSIC, &config->classicTable},
                    {"Fruit", LEVEL_FRUIT, &config->fruitTable},
                    {"Animal", LEVEL_ANIMAL, &config->animalTable},
                    {"Pirates", LEVEL_PIRATES, &config->piratesTable}};
    for (const auto& mc : machines) {
        if (argc > 2 && mc.name != std::string(argv[2])) continue;
        printMachine(fromTable(mc.name, mc.level, *mc.table));
        printSteered(mc.level, *mc.table);
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
