/*
 * Draws the machines' pay tables from the property lists and rules the game itself uses.
 * loadMachineTables must run first: it turns each machine's list into rows of an award code and
 * three symbol names, and stores them in a process-wide map under the machine's art prefix.
 * drawPaytable then picks a machine by image name and draws its page or header. Notes about bets
 * are not stored; they are worked out while drawing, by running the rules' applyAward on trial
 * bets.
 */
#include "Paytable.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Fonts.h"
#include "Symbols.h"
#include "Theme.h"
#include "engine/Plist.h"
#include "engine/Ref.h"
#include "rules/MachineFacts.h"
#include "rules/Settlement.h"

namespace baker {
namespace {

// The award is a code as well as a number: some values stand for free spins or a jackpot and are
// worded by awardText, the rest are multipliers.
struct Row {
    int award = 0;
    std::string sym[3];  // symbol names, "" for any
};

struct Machine {
    int machine = 0;  // Level_Index
    std::string prefix, title;
    std::vector<Row> rows;
};

// Created on first use and filled by loadMachineTables. No lock guards it, so loading has to be
// finished before pages are drawn from more than one thread.
std::map<std::string, Machine>& machines() {
    static std::map<std::string, Machine> m;
    return m;
}

// Empty pieces in the middle are kept, which keeps paired lists in step, but a trailing separator
// adds none: "a,,b," gives a, an empty text and b. An empty input gives an empty list.
std::vector<std::string> split(const std::string& s, char d) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, d)) out.push_back(cur);
    return out;
}

// The default table when the machine's property list is not there: three of
// each symbol, paying less for symbols later in the list.
std::vector<Row> defaultRows(const std::vector<std::string>& names) {
    std::vector<Row> rows;
    int award = 200;
    for (const auto& n : names) {
        Row r;
        r.award = award;
        r.sym[0] = r.sym[1] = r.sym[2] = n;
        rows.push_back(r);
        // Integer steps of two thirds with a floor of 2: 200, 133, 88, 58, 38 and so on, so a long
        // list never reaches zero.
        award = std::max(2, award * 2 / 3);
    }
    return rows;
}

// The result points either to a literal or into buf, so buf must outlive it and stay unchanged
// while it is used.
const char* awardText(int award, std::string& buf) {
    switch (award) {
        case 11:
        case 111:
        case 12:
        case 13:
            return "FREE SPINS";
        case 1200:
        case 2000:
        case 5000:
            return "JACKPOT";
        default:
            buf = "x " + std::to_string(award);
            return buf.c_str();
    }
}

// The bets per line at which code grants free spins, from the game's own
// settlement: "AT ANY BET", "AT BET 2 AND ABOVE" or "AT BETS 2, 3, 5".
std::string freeSpinBets(int machine, int code) {
    const rules::MachineFacts& f = rules::factsOf(machine);
    std::vector<int> bets;
    for (int i = 0; i < f.betCount; ++i) {
        // A fresh tally for each bet, so free spins granted at one bet don't count for the next.
        rules::SettleTally t;
        rules::applyAward(machine, code, f.bets[i], t);
        if (t.freeSpins > 0) bets.push_back(f.bets[i]);
    }
    if (bets.empty()) return "";
    if (int(bets.size()) == f.betCount) return "AT ANY BET";
    // Only the lowest bet is left out: one is missing and the first that grants is the second in
    // the table, which relies on bets in rising order. Bets 1 to 5 with 2, 3, 4 and 5 granting
    // give "AT BET 2 AND ABOVE"; three or fewer are listed singly. Reading bets[1] is in range, as
    // one granting bet and one missing make at least two.
    if (int(bets.size()) == f.betCount - 1 && bets.front() == f.bets[1] && bets.size() > 3)
        return "AT BET " + std::to_string(bets.front()) + " AND ABOVE";
    std::string s = bets.size() == 1 ? "AT BET " : "AT BETS ";
    for (size_t i = 0; i < bets.size(); ++i) s += (i ? ", " : "") + std::to_string(bets[i]);
    return s;
}

// Classic's top bet pays its own table, not three times the coin's win.
std::string ownTopBetPay(int machine, int code) {
    if (machine != LEVEL_CLASSIC) return "";
    const int bet = rules::factsOf(machine).maxBet();
    rules::SettleTally t;
    rules::applyAward(machine, code, bet, t);
    // Silent when the award is a free spin or jackpot, or when the win is just the code times the
    // bet. With a top bet of 3 and code 10, a win of 30 adds nothing, while 50 would give "BET 3
    // PAYS 50".
    if (t.freeSpinFlag || t.jackpotFlag || t.win == code * bet) return "";
    return "BET " + std::to_string(bet) + " PAYS " + std::to_string(t.win);
}

std::unique_ptr<Canvas> page(const Machine& m, bool withHeader) {
    const Theme& th = themeFor(m.prefix);
    // With a header, the page's own top lies under it (the header is 110 high).
    int rowH = 72, top = withHeader ? 164 : 122;
    // Many phones' GPUs take no texture over 2048 pixels on a side: a long
    // table gets lower rows (and smaller symbols) to stay within it, padding
    // of its sheet included.
    constexpr int kMaxPageHeight = 2040;
    const int rows = std::max(1, int(m.rows.size()));
    // Up to 25 rows keep the full 72. Thirty rows without a header would need 2342, so the height
    // drops to (2040 - 122 - 60) / 30 = 61, rounded down, and the page comes to 2012. Symbols then
    // shrink to 55 and the ANY boxes to 49.
    if (top + rows * rowH + 60 > kMaxPageHeight) rowH = (kMaxPageHeight - top - 60) / rows;
    const int symbolH = std::min(64, rowH - 6), anyH = std::min(52, rowH - 12);
    int h = std::max(900, top + int(m.rows.size()) * rowH + 60);
    auto c = std::make_unique<Canvas>(460, h);
    c->roundRect(0, 0, 460, h, 24);
    c->fillVertical3(0, h, lighter(th.base, 0.15), th.dark, darker(th.dark, 0.3), true);
    c->stroke(th.accent, 5);
    TextStyle t;
    t.font = FontKind::SerifBold;
    t.size = 38;
    t.top = rgb(255, 250, 210);
    t.bottom = th.accent;
    t.outline = darker(th.base, 0.7);
    t.outlineWidth = 2.5;
    t.shadow = 2;
    if (!withHeader) c->text(m.title + " PAYS", 230, 56, t);
    TextStyle note;
    note.size = 15;
    note.top = rgb(255, 255, 255);
    note.bottom = rgb(220, 220, 230);
    if (m.machine == LEVEL_CLASSIC) {
        const std::string top3 = std::to_string(rules::factsOf(m.machine).maxBet());
        c->text("Wins are per coin on a line; bet " + top3 + " pays its own", 230, top - 36, note);
        c->text("table, in coins (BET " + top3 + " PAYS)  -  tap to close", 230, top - 16, note);
    } else {
        c->text("Wins are per coin bet on a line  -  tap to close", 230, top - 24, note);
    }
    double y = top;
    for (const auto& r : m.rows) {
        c->roundRect(14, y + 4, 432, rowH - 8, 14);
        c->fill(Rgb{0, 0, 0, 0.28});
        for (int k = 0; k < 3; ++k) {
            double cx = 62 + k * 84, cyy = y + rowH / 2.0;
            if (r.sym[k].empty()) {
                TextStyle any = note;
                any.size = 18;
                c->roundRect(cx - 32, cyy - anyH / 2.0, 64, anyH, 10);
                c->stroke(Rgb{1, 1, 1, 0.4}, 2);
                c->text("ANY", cx, cyy, any);
                continue;
            }
            auto sym = drawSymbol(m.prefix + "_" + r.sym[k] + "_normal");
            // A symbol that can't be drawn leaves its column blank. The skip comes before
            // cairo_save, so saves and restores stay paired.
            if (!sym) continue;
            cairo_save(c->cr());
            const double symbolW = 70.0 * symbolH / 64;
            cairo_translate(c->cr(), cx - symbolW / 2, cyy - symbolH / 2.0);
            // The factors take a symbol picture to be 132 x 120 and bring it to 70 x 64 at full
            // row height, or the same proportions in lower rows. A change of the symbols' size has
            // to be made here too.
            cairo_scale(c->cr(), symbolW / 132, symbolH / 120.0);
            cairo_set_source_surface(c->cr(), sym->surface(), 0, 0);
            cairo_paint(c->cr());
            cairo_restore(c->cr());
        }
        std::string buf;
        TextStyle a = t;
        a.size = 28;
        a.maxWidth = 150;
        a.font = FontKind::SansBold;
        const char* award = awardText(r.award, buf);
        bool jackpot = std::string(award) == "JACKPOT";
        // Under the award: a jackpot pays only at the machine's top bet; free
        // spins come at the bets that grant them; Classic's top bet has its own pay.
        std::string under = jackpot ? "AT MAX BET" : freeSpinBets(m.machine, r.award);
        // There is room for one note only, so the machine's own top bet pay is looked up last,
        // when no jackpot or free spin note applies.
        if (under.empty()) under = ownTopBetPay(m.machine, r.award);
        // With a note below, the award moves up 8 so that the pair sits around the row's middle.
        c->text(award, 374, y + rowH / 2.0 - (under.empty() ? 0 : 8), a);
        if (!under.empty()) {
            TextStyle max = note;
            max.size = 13;
            max.maxWidth = 150;
            max.top = max.bottom = rgb(255, 230, 150);
            c->text(under, 374, y + rowH / 2.0 + 18, max);
        }
        y += rowH;
    }
    return c;
}

// The plate is 480 wide, 20 more than the page, and is a separate image, so the title can be
// placed over a page drawn with withHeader set, which leaves its own title out.
std::unique_ptr<Canvas> header(const Machine& m) {
    const Theme& th = themeFor(m.prefix);
    auto c = std::make_unique<Canvas>(480, 110);
    c->roundRect(0, 0, 480, 106, 20);
    c->fillVertical3(0, 106, lighter(th.base, 0.3), th.base, darker(th.base, 0.5), true);
    c->stroke(th.accent, 4);
    TextStyle t;
    t.font = FontKind::SerifBold;
    t.size = 40;
    t.top = rgb(255, 250, 210);
    t.bottom = th.accent;
    t.outline = darker(th.base, 0.7);
    t.outlineWidth = 2.5;
    t.shadow = 2;
    c->text(m.title + " PAYS", 240, 54, t);
    return c;
}

}  // namespace

// Each machine gets an entry, replacing an earlier one, whether or not its list can be read. The
// vocab map gives the symbol names, by art prefix, for the default table.
void loadMachineTables(const std::string& sourceDir,
                       const std::map<std::string, std::vector<std::string>>& vocab) {
    for (const rules::MachineFacts& e : rules::kMachines) {
        Machine m;
        m.machine = e.machine;
        m.prefix = e.art;
        m.title = machineTitle(e.machine);
        std::ifstream in(sourceDir + "/" + e.machineList, std::ios::binary);
        if (in) {
            std::stringstream ss;
            ss << in.rdbuf();
            eng::Dictionary* d = eng::parsePlistDictionary(ss.str(), e.machineList);
            // "name" and "yuansuID" are comma-separated texts of the same length.
            std::map<std::string, std::string> nameOfId;
            auto names = split(d->textForKey("name"), ',');
            auto ids = split(d->textForKey("yuansuID"), ',');
            // Stops at the shorter list. When an id appears twice, the first name wins.
            for (size_t i = 0; i < names.size() && i < ids.size(); ++i)
                if (!nameOfId.count(ids[i])) nameOfId[ids[i]] = names[i];
            for (const auto& rowText : split(d->textForKey("payTable"), ';')) {
                auto f = split(rowText, ',');
                if (f.size() != 4) continue;
                Row r;
                r.award = std::atoi(f[0].c_str());
                // A "0" id means any symbol and becomes an empty name. An unknown id also comes
                // out empty, so the check below looks at the id again and drops the whole row
                // instead of showing ANY for it.
                for (int k = 0; k < 3; ++k) r.sym[k] = f[k + 1] == "0" ? "" : nameOfId[f[k + 1]];
                bool known = true;
                for (int k = 0; k < 3; ++k)
                    if (f[k + 1] != "0" && r.sym[k].empty()) known = false;
                if (known) m.rows.push_back(r);
            }
            // Comes after the last use of d. The rows hold their own string copies, so they
            // outlast the drained pool.
            eng::AutoreleasePool::current().drain();
        }
        // Also taken when the list was read but gave no usable row. Without a vocab entry the rows
        // stay empty, and the page shows only its heading and notes.
        if (m.rows.empty()) {
            auto it = vocab.find(e.art);
            m.rows = defaultRows(it == vocab.end() ? std::vector<std::string>{} : it->second);
        }
        machines()[e.art] = m;
    }
}

std::unique_ptr<Canvas> drawPaytable(const std::string& name) {
    // The at call throws when the machine was never loaded, so loadMachineTables must come before
    // the first drawing.
    auto get = [](const char* p) -> const Machine& { return machines().at(p); };
    if (name == "play1_page_paytable_normal") return page(get("play1"), false);
    if (name == "play2_paytable_page_normal") return page(get("play2"), true);
    if (name == "play2_paytable_top_normal") return header(get("play2"));
    if (name == "play3_paytable_page_normal") return page(get("play3"), false);
    if (name == "play4_paytable_page_normal") return page(get("play4"), false);
    return nullptr;
}

}  // namespace baker
