// The machine table against the game's published facts, and the level rule
// that opens machines (the record and the launch both go through it).
#include "rules/MachineFacts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The expected values for one machine. The bets must be in rising order, since the last is taken
// as the maximum bet.
struct Published {
    int machine;
    std::vector<int> bets;
    int maxLines;
    int unlockLevel;
    int unlockPrice;
};

TEST(MachineFacts, BetsLinesAndUnlocksAreTheGamesPublishedOnes) {
    const Published published[] = {
        {LEVEL_CLASSIC, {1, 2, 3}, 1, 0, 0},
        {LEVEL_FRUIT, {1, 2, 3, 5}, 1, 2, 5500},
        {LEVEL_ANIMAL, {1, 2, 3, 5, 10}, 3, 4, 9700},
        {LEVEL_PIRATES, {1, 2, 3, 5, 10, 15}, 5, 6, 13000},
    };
    for (const Published& p : published) {
        SCOPED_TRACE(p.machine);
        const rules::MachineFacts* f = rules::machineFacts(p.machine);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(std::vector<int>(f->bets, f->bets + f->betCount), p.bets);
        EXPECT_EQ(f->maxBet(), p.bets.back());
        EXPECT_EQ(f->maxLines, p.maxLines);
        EXPECT_EQ(f->unlockLevel, p.unlockLevel);
        EXPECT_EQ(f->unlockPrice, p.unlockPrice);
        // The frozen colours must fit within the machine's lamp colours, and those within the
        // common limit.
        EXPECT_LE(f->lampFrozenColours, f->lampColourCount);
        EXPECT_LE(f->lampColourCount, rules::kMaxLampColours);
    }
    // The answer is a null pointer for anything but a machine, the home screen included, so
    // callers must check before reading.
    for (int notAMachine : {0, int(LEVEL_HOME), 6}) EXPECT_EQ(rules::machineFacts(notAMachine), nullptr);
}

TEST(MachineFacts, LevelsOpenMachinesAtTheirUnlockLevelExactly) {
    struct Case {
        int machine, level;
        bool open;
    };
    // Each machine with an unlock level is tried one level below it and exactly at it: Fruit is
    // shut at 1 and open at 2. Later levels keep a machine open, as Pirates at 60 shows, while no
    // level opens a number that is not a machine.
    const Case cases[] = {
        {LEVEL_CLASSIC, 0, true},  {LEVEL_CLASSIC, 1, true}, {LEVEL_FRUIT, 1, false},
        {LEVEL_FRUIT, 2, true},    {LEVEL_ANIMAL, 3, false}, {LEVEL_ANIMAL, 4, true},
        {LEVEL_PIRATES, 5, false}, {LEVEL_PIRATES, 6, true}, {LEVEL_PIRATES, 60, true},
        {LEVEL_HOME, 99, false},   {6, 99, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rules::unlockedByLevel(c.machine, c.level), c.open) << c.machine << " at level " << c.level;
}

TEST(MachineFacts, OnlyTheLevelsThatOpenAMachineNameOne) {
    // Every level around the three that open a machine, and the absurd ones.
    const int opened[] = {0, 0, 0, LEVEL_FRUIT, 0, LEVEL_ANIMAL, 0, LEVEL_PIRATES, 0, 0};
    // The table starts at level -1, hence the + 1: level 2 reads opened[3], which is Fruit, and
    // level 8 reads the tenth and last entry.
    for (int level = -1; level <= 8; ++level)
        EXPECT_EQ(rules::machineOpenedAt(level), opened[level + 1]) << "level " << level;
    // Pirates is open at 60 but was opened at 6, so no machine is named here.
    EXPECT_EQ(rules::machineOpenedAt(60), 0);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    EXPECT_EQ(rules::machineOpenedAt(-2147483647 - 1), 0);
}

}  // namespace
