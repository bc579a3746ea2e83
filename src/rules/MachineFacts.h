#pragma once
// The one table of per-machine facts: names and prefixes of a machine's files
// and images, its bets and lines, its lamp colours, what opens it, and the
// income thresholds of its award rungs. Rules, reels, screens, the simulator
// and the asset baker all read it from here; nothing repeats these numbers.
// Constant data; any thread.
#include "rules/LevelIndex.h"

namespace rules {

constexpr int kMachineCount = 4;
constexpr int kMaxRungs = 7;
constexpr int kMaxBets = 6;
constexpr int kMaxLampColours = 8;

struct MachineFacts {
    int machine;              // Level_Index, 2 … 5
    const char* title;        // "Classic"
    const char* name;         // "classic": prefix of its named screen positions
    const char* art;          // "play1": prefix of its images, sheets and pictures
    const char* imagePrefix;  // "play1_": prefix of its logical image names
    const char* iconSheet;    // "play1Icon": its reel symbols' sheet, no extension
    const char* machineList;  // "Classic.plist": strip and paytable
    int drawnStripRange;      // the base draw picks strip elements 0 … this - 1
    int betCount;             // bet-per-line sequence, smallest first; the last is the maximum
    int bets[kMaxBets];
    int maxLines;  // lines 1 … maxLines
    int rungs;     // award rungs and their income thresholds, rung 1 first
    int awardThresholds[kMaxRungs];
    int lampColourCount;  // big lamp colours, in ring order (P + "_light_big_" + colour)
    const char* lampColours[kMaxLampColours];
    int lampBand;           // big lamps lit in the chase
    int lampFrozenColours;  // colours shown when frozen or blinking
    int unlockLevel;        // player level that opens it (0: always open)
    int unlockPrice;        // coins that open it before that level (0: nothing to buy)
    int startAwardCount;    // the machine's award counter in a new player record
    int reelDrop;           // points its reel windows sit below "player_sprite_spin_start"

    constexpr int maxBet() const { return bets[betCount - 1]; }
};

// clang-format off
inline constexpr MachineFacts kMachines[kMachineCount] = {
    {LEVEL_CLASSIC, "Classic", "classic", "play1", "play1_", "play1Icon", "Classic.plist",
     /* drawn */ 12, /* bets */ 3, {1, 2, 3}, /* lines */ 1,
     /* rungs */ 7, {50, 100, 200, 400, 900, 1500, 2500},
     /* lamps */ 7, {"yellow", "lightblue", "red", "blue", "green", "orange", "redpurple"}, 7, 7,
     /* opens at level */ 0, /* or for coins */ 0, /* award counter */ 1000, /* reel drop */ 0},
    {LEVEL_FRUIT, "Fruit", "fruit", "play2", "play2_", "play2Icon", "Fruit.plist",
     /* drawn */ 11, /* bets */ 4, {1, 2, 3, 5}, /* lines */ 1,
     /* rungs */ 5, {500, 750, 1250, 2500, 6000},
     /* lamps */ 8, {"darkgreen", "lightgreen", "orange", "purplered",
                     "darkgreen", "lightgreen", "orange", "purplered"}, 8, 4,
     /* opens at level */ 2, /* or for coins */ 5500, /* award counter */ 2400, /* reel drop */ 2},
    {LEVEL_ANIMAL, "Animal", "animal", "play3", "play3_", "play3Icon", "Animal.plist",
     /* drawn */ 11, /* bets */ 5, {1, 2, 3, 5, 10}, /* lines */ 3,
     /* rungs */ 7, {500, 625, 1000, 1250, 2000, 2500, 5000},
     /* lamps */ 2, {"yellow", "orange"}, 7, 2,
     /* opens at level */ 4, /* or for coins */ 9700, /* award counter */ 4000, /* reel drop */ 5},
    {LEVEL_PIRATES, "Pirates", "pirates", "play4", "play4_", "play4Icon", "Pirates.plist",
     /* drawn */ 13, /* bets */ 6, {1, 2, 3, 5, 10, 15}, /* lines */ 5,
     /* rungs */ 7, {1250, 2500, 3750, 5000, 7500, 12500, 25000},
     /* lamps */ 8, {"blue", "green", "red", "yellow", "blue", "green", "red", "yellow"}, 8, 7,
     /* opens at level */ 6, /* or for coins */ 13000, /* award counter */ 10000, /* reel drop */ 0},
};
// clang-format on

// The facts of machine (Level_Index 2 … 5); null for any other value.
constexpr const MachineFacts* machineFacts(int machine) {
    for (const MachineFacts& f : kMachines)
        if (f.machine == machine) return &f;
    return nullptr;
}

// The facts of a machine known to be one (compile-time tables, tests).
constexpr const MachineFacts& factsOf(int machine) {
    return *machineFacts(machine);
}

// Whether a player of this level has machine open without buying it: Classic
// always; the others from their unlockLevel. False for anything not a machine.
constexpr bool unlockedByLevel(int machine, int level) {
    const MachineFacts* f = machineFacts(machine);
    return f != nullptr && level >= f->unlockLevel;
}

// The machine that opens by itself on reaching exactly this level (Fruit at
// 2, Animal at 4, Pirates at 6), the level-ups that earn a congratulation;
// 0 for every other level.
constexpr int machineOpenedAt(int level) {
    for (const MachineFacts& f : kMachines)
        if (f.unlockLevel > 0 && f.unlockLevel == level) return f.machine;
    return 0;
}

}  // namespace rules
