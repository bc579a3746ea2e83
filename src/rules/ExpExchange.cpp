/*
 * Splits experience by integer division: 250 at 100 per coin gives 2 coins and leaves 50.
 */
#include "rules/ExpExchange.h"

namespace rules {

bool canExchangeExp(int exp, int expPerCoin) {
    return expPerCoin > 0 && exp >= expPerCoin;
}

ExpExchange exchangeExp(int exp, int expPerCoin) {
    ExpExchange r;
    r.restExp = exp;
    // Also keeps a zero rate from reaching the division.
    if (!canExchangeExp(exp, expPerCoin)) return r;
    r.coins = exp / expPerCoin;
    r.restExp = exp - r.coins * expPerCoin;
    return r;
}

}  // namespace rules
