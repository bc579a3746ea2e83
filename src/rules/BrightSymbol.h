#pragma once
// Which winning symbols a reel shows bright at a bet: each machine's jackpot
// symbol only at its maximum bet, and one more symbol only above a low bet;
// every other symbol always. The reel (TVRPlayLayer::intoBright) asks here;
// pure.

namespace rules {

// Fruit: id 8 only at bet 5, id 6 only above bet 1. Animal: id 9 only at bet
// 10, id 8 only above bet 2. Pirates: id 9 only at bet 15, id 8 only above
// bet 3. Classic and anything else: always.
bool shownBright(int machine, int symbolId, int bet);

}  // namespace rules
