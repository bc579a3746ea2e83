#pragma once
// The exact return of a machine's base draw, without the award ladder: every
// stop the base draw can make (each reel any drawn element, on the top or the
// middle row, uniformly) settled by the game's own rules and averaged. The
// difference between a simulated return and this one is what the ladder adds.
#include "rules/SpinCore.h"

namespace sim {

struct BaseReturn {
    double coinReturn = 0;        // coins won per coin staked, free spins not counted
    double freeSpinsPerSpin = 0;  // free spins granted per spin
    double totalReturn = 0;       // with every free spin played at the same stake
    double hitRate = 0;           // spins that win coins or free spins
    double jackpotRate = 0;
};

BaseReturn exactBaseReturn(const rules::SpinCore& core, int bet, int lines);

// Calls each(tally) for every resting picture the base draw can stop on (every
// picture the reels can show), settled at bet and lines.
template <class Each>
void settleEveryStop(const rules::SpinCore& core, int bet, int lines, Each each);

}  // namespace sim

#include "rules/OutcomeSteering.h"
#include "rules/Settlement.h"

template <class Each>
void sim::settleEveryStop(const rules::SpinCore& core, int bet, int lines, Each each) {
    const int range = rules::drawnStripRange(core.machine());
    rules::SteeringState s;
    s.machine = core.machine();
    s.betPerLine = bet;
    s.lineCount = lines;
    rules::SpinResult result;
    const int stops = range * 2;
    for (int a = 0; a < stops; ++a)
        for (int b = 0; b < stops; ++b)
            for (int c = 0; c < stops; ++c) {
                const int stop[3] = {a, b, c};
                for (int r = 0; r < 3; ++r) {
                    s.stopElem[r] = stop[r] / 2;
                    s.stopRow[r] = 1 + stop[r] % 2;
                }
                core.settle(s, result);
                each(rules::settleLines(core.machine(), bet, result.lineWin, result.lineCount));
            }
}
