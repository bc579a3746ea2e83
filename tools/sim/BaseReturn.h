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

}  // namespace sim
