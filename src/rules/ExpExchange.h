#pragma once
// The exchange of experience for coins: every whole coin's worth of
// experience becomes coins, the remainder stays.
namespace rules {

struct ExpExchange {
    int coins = 0;    // coins gained
    int restExp = 0;  // experience left
};

// expPerCoin > 0. An experience below one coin's worth (or negative) exchanges nothing.
bool canExchangeExp(int exp, int expPerCoin);
ExpExchange exchangeExp(int exp, int expPerCoin);

}  // namespace rules
