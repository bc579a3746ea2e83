#pragma once
// Unlocking a machine for coins on the machine selection screen.
namespace rules {

// The unlock price of machine (Level_Index 3 Fruit, 4 Animal, 5 Pirates); 0 for any other.
int unlockPrice(int machine);

// Coins missing to unlock at price: price − coins when short, 0 when the coins suffice.
int unlockShortfall(int coins, int price);

}  // namespace rules
