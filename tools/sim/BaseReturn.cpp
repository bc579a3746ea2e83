/*
 * Walks through all triples of reel stops, settles each one and divides the sums by the number of
 * triples. A draw range of zero returns the zero defaults, since there would be nothing to divide
 * by.
 */
#include "BaseReturn.h"

#include <vector>

#include "rules/OutcomeSteering.h"
#include "rules/Settlement.h"

namespace sim {

BaseReturn exactBaseReturn(const rules::SpinCore& core, int bet, int lines) {
    const int range = rules::drawnStripRange(core.machine());
    BaseReturn out;
    if (range == 0) return out;
    rules::SteeringState s;
    s.machine = core.machine();
    s.betPerLine = bet;
    s.lineCount = lines;
    rules::SpinResult result;
    double total = 0, coins = 0, free = 0, hits = 0, jackpots = 0;
    const int stops = range * 2;
    for (int a = 0; a < stops; ++a)
        for (int b = 0; b < stops; ++b)
            for (int c = 0; c < stops; ++c) {
                const int stop[3] = {a, b, c};
                for (int r = 0; r < 3; ++r) {
                    // Each element takes two consecutive stop numbers, one per row: stop 5 is
                    // element 2 on row 2.
                    s.stopElem[r] = stop[r] / 2;
                    s.stopRow[r] = 1 + stop[r] % 2;
                }
                core.settle(s, result);
                const rules::SettleTally t =
                    rules::settleLines(core.machine(), bet, result.lineWin, result.lineCount);
                total += 1;
                coins += t.win;
                free += t.freeSpins;
                if (t.win > 0 || t.freeSpins > 0) hits += 1;
                if (t.jackpotFlag) jackpots += 1;
            }
    const double stake = static_cast<double>(bet) * lines;
    out.coinReturn = coins / total / stake;
    out.freeSpinsPerSpin = free / total;
    // Free spins grant more free spins, a geometric series: 0.8 coins and 0.2 free spins per spin
    // give 0.8 / (1 - 0.2) = 1. From one upwards it diverges, and 0 is returned.
    out.totalReturn = out.freeSpinsPerSpin < 1 ? out.coinReturn / (1 - out.freeSpinsPerSpin) : 0;
    out.hitRate = hits / total;
    out.jackpotRate = jackpots / total;
    return out;
}

}  // namespace sim
