/*
 * Writes and reads the eleven comma-joined fields of a machine's saved state. Both directions rely
 * on the same field order, so a change to one needs the same change in the other. Reading is the
 * stricter side: bets and lines must fit the given machine.
 */
#include "rules/MachineRestoreText.h"

#include "engine/Value.h"
#include "rules/BetRules.h"
#include "rules/WinMatching.h"

namespace rules {

namespace {

const char* flag(bool on) {
    return on ? "1" : "0";
}

int number(const std::string& field) {
    return eng::parseDecimalInt(field.c_str());
}

// A meter's text as the screen writes it: decimal digits only.
bool plainNumber(const std::string& field) {
    // Nine digits at most keeps the value within int, as 999999999 is below 2147483647.
    if (field.empty() || field.size() > 9) return false;
    for (char c : field)
        if (c < '0' || c > '9') return false;
    return true;
}

// Returns false so a caller can record the reason and leave in one statement; why may be null.
bool fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

std::string formatMachinePart(int machine, const MachinePart& p) {
    std::string s;
    s.reserve(48);
    s += p.coinText;
    s += ',';
    s += p.wonText;
    s += ',';
    s += p.lineText;
    s += ',';
    s += p.betText;
    s += ',';
    s += flag(p.coinEnabled);
    s += ',';
    s += flag(hasLineButton(machine) && p.lineEnabled);
    s += ',';
    s += flag(p.betMaxEnabled);
    s += ',';
    s += flag(p.spinEnabled);
    s += ',';
    s += std::to_string(p.freeSpinsLeft < 1 ? 0 : p.freeSpinsLeft);
    s += ',';
    s += std::to_string(p.betPerLine);
    s += ',';
    s += std::to_string(p.lineCount);
    return s;
}

bool parseMachinePart(int machine, const std::string& text, MachinePart& out, std::string* why) {
    Fields f = splitText(text, ',');
    // Fields after the eleventh are ignored.
    if (f.size() < 11) return fail(why, std::to_string(f.size()) + " fields, 11 needed");
    // Filled and checked as a local, so a refusal at any later check leaves out as it was.
    MachinePart p;
    p.coinText = f[0];
    p.wonText = f[1];
    p.lineText = f[2];
    p.betText = f[3];
    p.coinEnabled = number(f[4]) != 0;
    // Masked on reading as well as writing, so a stored "1" cannot enable the button on a machine
    // that has none.
    p.lineEnabled = hasLineButton(machine) && number(f[5]) != 0;
    p.betMaxEnabled = number(f[6]) != 0;
    p.spinEnabled = number(f[7]) != 0;
    int freeSpins = number(f[8]);
    p.betPerLine = number(f[9]);
    p.lineCount = number(f[10]);
    if (freeSpins < 0) return fail(why, "free spins " + std::to_string(freeSpins) + " below 0");
    p.freeSpinsLeft = freeSpins;
    // The coins-per-line meter is what a free spin bets: the same check as the bet.
    if (!plainNumber(p.coinText) || !isButtonBet(machine, number(p.coinText)))
        return fail(why, "coins per line \"" + p.coinText + "\" is not a bet of the machine's bet button");
    if (!isButtonBet(machine, p.betPerLine))
        return fail(why, "bet per line " + std::to_string(p.betPerLine) +
                             " is not a bet of the machine's bet button");
    // Fruit has one line, so 2 is refused there, while Pirates takes 1 to 5.
    if (p.lineCount < 1 || p.lineCount > maxLinesFor(machine))
        return fail(why, "lines " + std::to_string(p.lineCount) + " outside 1-" +
                             std::to_string(maxLinesFor(machine)));
    out = std::move(p);
    return true;
}

}  // namespace rules
