#include "rules/BetRules.h"

#include "rules/TVRConfig.h"

namespace rules {

int maxBetFor(int machine) {
    switch (machine) {
        case LEVEL_FRUIT:
            return 5;
        case LEVEL_ANIMAL:
            return 10;
        case LEVEL_PIRATES:
            return 15;
        default:
            return 3;
    }
}

int maxLinesFor(int machine) {
    switch (machine) {
        case LEVEL_ANIMAL:
            return 3;
        case LEVEL_PIRATES:
            return 5;
        default:
            return 1;
    }
}

bool hasLineButton(int machine) {
    return machine == LEVEL_ANIMAL || machine == LEVEL_PIRATES;
}

int nextBet(int machine, int bet) {
    const int top = maxBetFor(machine);
    int next = bet + 1;
    switch (machine) {
        case LEVEL_FRUIT:
            if (next == 4) next = top;
            break;
        case LEVEL_ANIMAL:
            if (bet == 5)
                next = top;
            else if (bet == 3)
                next = 5;
            break;
        case LEVEL_PIRATES:
            if (bet == 10)
                next = top;
            else if (bet == 5)
                next = 10;
            else if (bet == 3)
                next = 5;
            break;
        default:
            break;
    }
    return next > top ? 1 : next;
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

}  // namespace rules
