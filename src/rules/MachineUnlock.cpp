#include "rules/MachineUnlock.h"

namespace rules {

int unlockPrice(int machine) {
    switch (machine) {
        case 3:
            return 5500;
        case 4:
            return 9700;
        case 5:
            return 13000;
        default:
            return 0;
    }
}

int unlockShortfall(int coins, int price) {
    long long rest = static_cast<long long>(coins) - price;
    return rest < 0 ? static_cast<int>(-rest) : 0;
}

}  // namespace rules
