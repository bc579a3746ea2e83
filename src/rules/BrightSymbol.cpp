#include "rules/BrightSymbol.h"

#include "rules/MachineFacts.h"

namespace rules {

namespace {

struct BrightRule {
    int machine;
    int jackpotId;  // bright only at the machine's maximum bet
    int lowId;      // bright only above lowBet
    int lowBet;
};

constexpr BrightRule kRules[] = {
    {LEVEL_FRUIT, 8, 6, 1},
    {LEVEL_ANIMAL, 9, 8, 2},
    {LEVEL_PIRATES, 9, 8, 3},
};

}  // namespace

bool shownBright(int machine, int symbolId, int bet) {
    for (const BrightRule& r : kRules) {
        if (r.machine != machine) continue;
        if (symbolId == r.jackpotId) return bet == factsOf(machine).maxBet();
        if (symbolId == r.lowId) return bet > r.lowBet;
        return true;
    }
    return true;
}

}  // namespace rules
