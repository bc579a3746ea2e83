/*
 * Averages the tallies that settleEveryStop hands over, one per possible stop, into the returns of
 * a machine's base draw.
 */
#include "BaseReturn.h"

#include <vector>

#include "rules/OutcomeSteering.h"
#include "rules/Settlement.h"

namespace sim {

BaseReturn exactBaseReturn(const rules::SpinCore& core, int bet, int lines) {
    const int range = rules::drawnStripRange(core.machine());
    BaseReturn out;
    // Without a drawn range there are no stops, and total would stay 0 as a divisor.
    if (range == 0) return out;
    double total = 0, coins = 0, free = 0, hits = 0, jackpots = 0;
    settleEveryStop(core, bet, lines, [&](const rules::SettleTally& t) {
        total += 1;
        coins += t.win;
        free += t.freeSpins;
        if (t.win > 0 || t.freeSpins > 0) hits += 1;
        if (t.jackpotFlag) jackpots += 1;
    });
    const double stake = static_cast<double>(bet) * lines;
    out.coinReturn = coins / total / stake;
    out.freeSpinsPerSpin = free / total;
    // At 0.25 free spins per spin the return grows by 1 / 0.75; from 1 on the series has no finite
    // sum and 0 is reported.
    out.totalReturn = out.freeSpinsPerSpin < 1 ? out.coinReturn / (1 - out.freeSpinsPerSpin) : 0;
    out.hitRate = hits / total;
    out.jackpotRate = jackpots / total;
    return out;
}

}  // namespace sim
