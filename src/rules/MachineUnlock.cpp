/*
 * Looks up a machine's unlock price and works out how far a coin balance falls short of it.
 */
#include "rules/MachineUnlock.h"

#include "rules/MachineFacts.h"

namespace rules {

int unlockPrice(int machine) {
    const MachineFacts* facts = machineFacts(machine);
    return facts ? facts->unlockPrice : 0;
}

int unlockShortfall(int coins, int price) {
    // Widened to 64 bits before subtracting, so extreme balances cannot overflow; 300 coins at
    // price 500 leave -200, returned as 200.
    long long rest = static_cast<long long>(coins) - price;
    return rest < 0 ? static_cast<int>(-rest) : 0;
}

}  // namespace rules
