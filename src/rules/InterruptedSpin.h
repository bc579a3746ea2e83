#pragma once
// A spin pressed but not yet settled, as the player record holds it from the
// press's own save on: the machine, the bet per line and lines it was
// pressed at, when, and the award code of every played line as the press
// decided them. A launch that finds one settles it (SpinBook's settlement)
// and mends the machine's restore text so the screen shows it on the next
// visit. Text form: "machine,bet,lines,pressedAt,code1,...,codeN", N = lines.
// Pure; any thread.
#include <cstdint>
#include <string>

#include "rules/Settlement.h"
#include "rules/SpinLines.h"

namespace rules {

struct InterruptedSpin {
    int machine = 2;
    int bet = 1;
    int lines = 1;
    int64_t pressedAt = 0;  // seconds since the epoch
    int codes[kMaxLines] = {};
};

std::string formatInterruptedSpin(const InterruptedSpin& spin);

// False, with why naming the value, for a machine that is none of the four,
// a bet off the machine's bet button, lines outside 1 … its maximum, a
// pressedAt below 0, a code count other than lines, or a code outside
// 0 … 1000000 (no paytable pays more a line).
bool parseInterruptedSpin(const std::string& text, InterruptedSpin& out, std::string* why = nullptr);

// The spin's settlement at its own bet: settleLines over its codes.
SettleTally settleInterrupted(const InterruptedSpin& spin);

// The machine part of a restore text (MachineRestoreText) once the spin is
// settled: the win meter shows the win; free spins won are owed, betting the
// spin's bet when none were owed before. An empty or refused part is
// replaced by one at the spin's bet and lines. Returns the new part.
std::string settledMachinePart(const std::string& machinePart, const InterruptedSpin& spin,
                               const SettleTally& tally);

}  // namespace rules
