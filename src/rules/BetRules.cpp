#include "rules/BetRules.h"

#include "rules/MachineFacts.h"

namespace rules {

namespace {

// Any other machine plays as Classic.
const MachineFacts& factsFor(int machine) {
    const MachineFacts* f = machineFacts(machine);
    return f ? *f : factsOf(LEVEL_CLASSIC);
}

}  // namespace

int maxBetFor(int machine) {
    return factsFor(machine).maxBet();
}

int maxLinesFor(int machine) {
    return factsFor(machine).maxLines;
}

bool hasLineButton(int machine) {
    return machineFacts(machine) != nullptr && factsFor(machine).maxLines > 1;
}

int nextBet(int machine, int bet) {
    const MachineFacts& f = factsFor(machine);
    int next = bet + 1;  // a bet off the sequence steps by one
    for (int i = 0; i + 1 < f.betCount; ++i)
        if (f.bets[i] == bet) next = f.bets[i + 1];
    return next > f.maxBet() ? 1 : next;
}

bool isButtonBet(int machine, int bet) {
    const MachineFacts& f = factsFor(machine);
    for (int i = 0; i < f.betCount; ++i)
        if (f.bets[i] == bet) return true;
    return false;
}

int nextLineCount(int machine, int lines) {
    int next = lines + 1;
    return next > maxLinesFor(machine) ? 1 : next;
}

ButtonStates buttonStates(int machine, bool inFreeSpins, int freeSpinsLeft, bool freeSpinShowing, int balance,
                          int bet, int lines) {
    ButtonStates s;
    if (inFreeSpins && freeSpinsLeft > 0) {
        s.spin = !freeSpinShowing;
        return s;
    }
    s.coin = true;
    s.line = hasLineButton(machine);
    // In 64 bits: a restored bet and line count cannot overflow the product.
    s.spin = static_cast<long long>(balance) >= static_cast<long long>(bet) * lines;
    s.betMax = balance >= maxBetFor(machine) * maxLinesFor(machine);
    return s;
}

ShakeSpin shakeSpin(int machine, bool inFreeSpins, int bet, int lines, int balance) {
    ShakeSpin s;
    const int maxBet = maxBetFor(machine);
    // As the game has always had it: the line count is held against the maximum bet.
    if (inFreeSpins && bet < maxBet && lines < maxBet) return s;
    const int maxLines = maxLinesFor(machine);
    if (static_cast<long long>(balance) - static_cast<long long>(maxBet) * maxLines < 0) return s;
    s.spins = true;
    s.bet = maxBet;
    s.lines = maxLines;
    return s;
}

}  // namespace rules
