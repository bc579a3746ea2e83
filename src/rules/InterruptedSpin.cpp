/*
 * Writes a decided but unsettled spin as one line of text, reads it back with strict checks, and
 * settles it without the reels. The text holds machine, bet, lines and press time, then one award
 * code per line. A parsed spin goes through settleInterrupted, and settledMachinePart puts the
 * tally's win and free spins into the machine's restore text. The balance is not touched here.
 */
#include "rules/InterruptedSpin.h"

#include "engine/Value.h"
#include "rules/BetRules.h"
#include "rules/MachineFacts.h"
#include "rules/MachineRestoreText.h"
#include "rules/WinMatching.h"

namespace rules {

namespace {

// Highest line code accepted; it also keeps the later narrowing to int exact.
constexpr long long kMaxCode = 1000000;

bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

// A whole field of decimal digits (an optional leading '-'), into v.
bool wholeNumber(const std::string& field, long long& v) {
    size_t i = field.empty() || field[0] != '-' ? 0 : 1;
    // Refuses an empty field and a lone "-". Twelve digits at most keep n far from overflowing.
    if (i == field.size() || field.size() - i > 12) return false;
    long long n = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
        n = n * 10 + (field[i] - '0');
    }
    v = field[0] == '-' ? -n : n;
    return true;
}

}  // namespace

std::string formatInterruptedSpin(const InterruptedSpin& s) {
    std::string text = std::to_string(s.machine) + ',' + std::to_string(s.bet) + ',' +
                       std::to_string(s.lines) + ',' + std::to_string(s.pressedAt);
    for (int i = 0; i < s.lines && i < kMaxLines; ++i) text += ',' + std::to_string(s.codes[i]);
    return text;
}

// Each check leans on the ones before it: the machine decides which bets and line counts are
// valid, and the line count decides how many fields there must be.
bool parseInterruptedSpin(const std::string& text, InterruptedSpin& out, std::string* why) {
    const Fields f = splitText(text, ',');
    // Four fields are enough to read the fixed part; since lines is at least 1, the count test
    // further down still refuses a text of exactly four.
    if (f.size() < 4) return fail(why, std::to_string(f.size()) + " fields, at least 5 needed");
    long long v[4];
    for (int i = 0; i < 4; ++i)
        if (!wholeNumber(f[static_cast<size_t>(i)], v[i]))
            return fail(why, "field " + std::to_string(i + 1) + " \"" + f[static_cast<size_t>(i)] +
                                 "\" is not a number");
    InterruptedSpin s;
    // The second test catches a number that only fits after narrowing, such as 4294967297, which
    // would turn into 1.
    if (!machineFacts(static_cast<int>(v[0])) || v[0] != static_cast<int>(v[0]))
        return fail(why, "machine " + f[0] + " is none of the four");
    s.machine = static_cast<int>(v[0]);
    if (v[1] < 1 || v[1] > maxBetFor(s.machine) || !isButtonBet(s.machine, static_cast<int>(v[1])))
        return fail(why, "bet " + f[1] + " is not a bet of the machine's bet button");
    s.bet = static_cast<int>(v[1]);
    if (v[2] < 1 || v[2] > maxLinesFor(s.machine))
        return fail(why, "lines " + f[2] + " outside the machine's");
    s.lines = static_cast<int>(v[2]);
    if (v[3] < 0) return fail(why, "pressed at " + f[3] + " before 1970");
    s.pressedAt = v[3];
    // Three lines need exactly seven fields.
    if (f.size() != static_cast<size_t>(4 + s.lines))
        return fail(why, std::to_string(f.size() - 4) + " line codes for " + f[2] + " lines");
    for (int i = 0; i < s.lines; ++i) {
        long long c = 0;
        const std::string& field = f[static_cast<size_t>(4 + i)];
        if (!wholeNumber(field, c) || c < 0 || c > kMaxCode)
            return fail(why, "line " + std::to_string(i + 1) + " code \"" + field + "\" outside 0-1000000");
        s.codes[i] = static_cast<int>(c);
    }
    // Written only after every check has passed, so a refused text leaves out unchanged.
    out = s;
    return true;
}

SettleTally settleInterrupted(const InterruptedSpin& s) {
    return settleLines(s.machine, s.bet, s.codes, s.lines);
}

std::string settledMachinePart(const std::string& machinePart, const InterruptedSpin& s,
                               const SettleTally& t) {
    MachinePart p;
    if (!parseMachinePart(s.machine, machinePart, p)) {
        // A failed parse may have filled part of p, so it starts afresh from the spin's own bet
        // and lines.
        p = MachinePart();
        p.betPerLine = s.bet;
        p.lineCount = s.lines;
        p.coinText = std::to_string(s.bet);
        p.lineText = std::to_string(s.lines);
        p.betText = std::to_string(s.bet * s.lines);
        p.lineEnabled = hasLineButton(s.machine);
    }
    p.wonText = std::to_string(t.win);
    if (t.freeSpins > 0) {
        // Only when no free spins were left does the coin text take this spin's bet; spins added
        // to a running series keep the text as it is.
        if (p.freeSpinsLeft < 1) p.coinText = std::to_string(s.bet);
        // Added in 64 bits and held at 1000000: 3 left and 8 won give 11.
        const long long owed = static_cast<long long>(p.freeSpinsLeft) + t.freeSpins;
        p.freeSpinsLeft = owed > 1000000 ? 1000000 : static_cast<int>(owed);
    }
    return formatMachinePart(s.machine, p);
}

}  // namespace rules
