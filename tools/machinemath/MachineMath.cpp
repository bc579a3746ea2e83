/*
 * Works out a machine's expected returns by settling every picture the base draw can stop on.
 * fromTable flattens the engine's arrays into plain strings; picture lays a strip element on a
 * reel, lineRows picks the cells a pay line crosses, and winGold turns those cells into a code
 * with the help of comparison. settle gathers one code per line and leaves coins, free spins and
 * jackpots to rules::settleLines, and enumerate averages settle over the whole draw.
 */
#include "MachineMath.h"

#include <algorithm>

#include "engine/Value.h"
#include "rules/MachineFacts.h"
#include "rules/Settlement.h"

namespace machinemath {
namespace {

Fields split(const std::string& text) {
    Fields out;
    eng::Array* a = TVRConfig::componentByChar(text.c_str(), ',');
    for (size_t i = 0; i < a->count(); ++i) out.push_back(a->stringAtIndex(i)->str());
    return out;
}

std::vector<std::string> strings(const eng::Array* a) {
    std::vector<std::string> out;
    for (size_t i = 0; i < a->count(); ++i) out.push_back(a->stringAtIndex(i)->str());
    return out;
}

}  // namespace

Machine fromTable(const std::string& name, int level, const MachineTable& t) {
    Machine m;
    m.name = name;
    m.level = level;
    m.ids = strings(t.symbolIds.get());
    m.names = strings(t.symbolNames.get());
    for (const auto& r : strings(t.payTable.get())) m.rows.push_back(split(r));
    // A level without facts keeps drawn at 0, bets empty and maxLines at 1.
    if (const rules::MachineFacts* f = rules::machineFacts(level)) {
        m.drawn = f->drawnStripRange;
        m.bets.assign(f->bets, f->bets + f->betCount);
        m.maxLines = f->maxLines;
    }
    return m;
}

// Order does not count: each symbol of the row, from field 1 on, must claim its own unused cell,
// and "0" asks for nothing. A row 50,7,7,0 matches 7,3,7 but not 7,3,4, where the second 7 finds
// no cell.
bool comparison(const Fields& line, const Fields& row) {
    std::vector<bool> used(line.size(), false);
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == "0") continue;
        bool found = false;
        for (size_t j = 0; j < line.size(); ++j) {
            if (!used[j] && line[j] == row[i]) {
                used[j] = true;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    return true;
}

int winGold(const Fields& line, const std::vector<Fields>& rows, std::vector<size_t>* paying) {
    int sum = 0;
    std::vector<size_t> matched;
    bool covered = false;
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!comparison(line, rows[r])) continue;
        matched.push_back(r);
        if (matched.size() > 1) {
            for (size_t k = 0; k + 1 < matched.size() && !covered; ++k)
                if (comparison(rows[matched[k]], rows[r])) covered = true;
            if (covered) continue;
        }
        sum += eng::parseDecimalInt(rows[r][0].c_str());
        if (paying) paying->push_back(r);
    }
    return sum;
}

ReelPicture picture(const Machine& m, int element, int stopRow) {
    ReelPicture p{{"0", "0", "0"}};
    int n = static_cast<int>(m.ids.size());
    if (n == 0 || element < 0 || element >= n) return p;
    // The strip is a ring: % keeps the sign in C++, so n is added to bring element - 1 at element
    // 0 round to n - 1.
    auto id = [&](int e) { return m.ids[static_cast<size_t>(((e % n) + n) % n)]; };
    if (stopRow == 2) {
        p.row[1] = id(element);
    } else if (stopRow == 1) {
        p.row[0] = id(element), p.row[2] = id(element - 1);
    } else {
        p.row[2] = id(element), p.row[0] = id(element + 1);
    }
    return p;
}

const int* lineRows(int line) {
    static const int rows[5][3] = {{1, 1, 1}, {0, 0, 0}, {2, 2, 2}, {0, 1, 2}, {2, 1, 0}};
    return rows[(line >= 1 && line <= 5) ? line - 1 : 0];
}

SpinResult settle(const Machine& m, const ReelPicture (&reels)[3], int bet, int lines) {
    SpinResult s;
    for (int l = 1; l <= lines; ++l) {
        const int* r = lineRows(l);
        Fields line = {reels[0].row[r[0]], reels[1].row[r[1]], reels[2].row[r[2]]};
        s.codes.push_back(winGold(line, m.rows));
    }
    const rules::SettleTally t = rules::settleLines(m.level, bet, s.codes.data(), lines);
    s.win = t.win;
    s.freeSpins = t.freeSpins;
    s.freeFlag = t.freeSpinFlag;
    s.jackpot = t.jackpotFlag;
    return s;
}

// Two stop rows per element make (2 * drawn)^3 equally likely spins, 8000 for a drawn of 10.
Returns enumerate(const Machine& m, int bet, int lines) {
    Returns out;
    std::vector<ReelPicture> states;
    for (int e = 0; e < m.drawn; ++e)
        for (int row = 1; row <= 2; ++row) states.push_back(picture(m, e, row));
    double total = 0, coins = 0, free = 0, hits = 0, jackpots = 0;
    for (const auto& a : states)
        for (const auto& b : states)
            for (const auto& c : states) {
                const ReelPicture reels[3] = {a, b, c};
                SpinResult s = settle(m, reels, bet, lines);
                total += 1;
                coins += static_cast<double>(s.win);
                free += s.freeSpins;
                if (s.win > 0 || s.freeSpins > 0) hits += 1;
                if (s.jackpot) jackpots += 1;
            }
    double stake = static_cast<double>(bet) * lines;
    out.coinReturn = coins / total / stake;
    out.freeSpinsPerSpin = free / total;
    // Free spins grant free spins in turn, and 1 + f + f*f + ... comes to 1 / (1 - f): 0.2 per
    // spin scales the coin return by 1.25. From f = 1 on the sum has no limit, which 1e9 marks.
    out.totalReturn = out.freeSpinsPerSpin < 1 ? out.coinReturn / (1 - out.freeSpinsPerSpin) : 1e9;
    out.hitRate = hits / total;
    out.jackpotRate = jackpots / total;
    return out;
}

}  // namespace machinemath
