// Checks the shipped machine lists against what the rest of the game assumes
// of them: strip lengths the steering draws, forced combinations that pay,
// award codes that can fire, and the special symbols the reels light.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "RulesTestSupport.h"
#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Value.h"
#include "rules/TVRConfig.h"

namespace {

using Fields = std::vector<std::string>;

Fields texts(const eng::Array* a) {
    Fields out;
    for (size_t i = 0; i < a->count(); ++i) out.push_back(a->stringAtIndex(i)->str());
    return out;
}

Fields split(const std::string& s) {
    return texts(TVRConfig::componentByChar(s.c_str(), ','));
}

// Every symbol field of the row (a "0" is any symbol) finds its own place on the line.
bool rowContained(const Fields& line, const Fields& row) {
    std::vector<bool> used(line.size(), false);
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == "0") continue;
        bool found = false;
        for (size_t j = 0; j < line.size() && !found; ++j)
            if (!used[j] && line[j] == row[i]) used[j] = found = true;
        if (!found) return false;
    }
    return true;
}

// The award of the first row the line contains, 0 when none: the line's pay
// as far as containment alone can tell.
int firstAward(const Fields& line, const std::vector<Fields>& rows) {
    for (const auto& r : rows)
        if (rowContained(line, r)) return eng::parseDecimalInt(r[0].c_str());
    return 0;
}

struct Design {
    const char* file;
    int level;
    int drawn;                            // strip elements the steering draws
    std::vector<std::string> vocabulary;  // names the art exists for
    std::vector<int> specialIds;          // lit on any played line
    std::vector<int> highBetIds;          // lit only at high bets
    std::vector<int> codes;               // free-spin and jackpot awards that must be reachable
    int jackpot;                          // the top rung's award; 0 when the machine has none
    // Forced combinations, rung by rung: strip elements a, b, c (-1: the reel is not forced).
    std::vector<std::vector<std::vector<int>>> rungs;
};

std::vector<std::vector<int>> classicMixes() {
    std::vector<std::vector<int>> out;
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            for (int z = 1; z <= 3; ++z)
                if (!(x == y && y == z)) out.push_back({x, y, z});
    return out;
}

const std::vector<Design>& designs() {
    static const std::vector<Design> d = {
        {"Classic.plist",
         LEVEL_CLASSIC,
         12,
         {"cherry", "lemon", "bell", "bar", "doublebar", "triplebar", "seven", "blueseven", "diamond", "star",
          "clover", "crown", "wild", "horseshoe"},
         {4},
         {},
         {11, 111, 13, 50, 80, 100, 150, 160},
         0,
         {{{10, -1, -1}, {-1, 10, -1}, {-1, -1, 10}},
          classicMixes(),
          {{10, 10, 10}, {0, 0, 0}},
          {{3, 3, 3}},
          {{5, 5, 5}},
          {{1, 1, 1}},
          {{4, 4, 4}}}},
        {"Fruit.plist",
         LEVEL_FRUIT,
         11,
         {"cherry", "lemon", "orange", "grape", "watermelon", "strawberry", "banana", "pear", "apple",
          "peach", "pineapple", "kiwi", "coconut", "mango", "seven", "jackpot"},
         {2, 3},
         {8, 6},
         {11, 111, 12, 13, 1200},
         1200,
         {{{0, 5, 8}}, {{4, 4, 10}}, {{2, 2, 7}}, {{1, 1, 1}}, {{3, 3, 3}}}},
        {"Animal.plist",
         LEVEL_ANIMAL,
         11,
         {"lion", "tiger", "panda", "monkey", "elephant", "giraffe", "zebra", "fox", "frog", "owl", "penguin",
          "koala", "rabbit", "bear", "pig", "unicorn", "jackpot"},
         {4},
         {9, 8},
         {11, 111, 13, 2000},
         2000,
         {{{7, 3, 3}, {3, 7, 3}, {3, 3, 7}},
          {{6, 6, 6}},
          {{10, 10, 10}},
          {{8, 8, 8}},
          {{0, 0, 0}},
          {{1, 1, 1}},
          {{4, 4, 4}}}},
        {"Pirates.plist",
         LEVEL_PIRATES,
         13,
         {"skull", "parrot", "ship", "anchor", "chest", "coin", "gem", "map", "sword", "swords", "bomb",
          "compass", "crown", "bottle", "key", "hook", "barrel", "jackpot"},
         {4},
         {9, 8},
         {11, 111, 13, 5000},
         5000,
         {{{2, 0, 6}},
          {{7, 7, 7}},
          {{11, 11, 11}},
          {{3, 3, 3}},
          {{1, 1, 1}},
          {{1, 8, 8}, {8, 1, 8}, {8, 8, 1}},
          {{5, 5, 5}}}},
    };
    return d;
}

class MachineDesignTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::instance().searchPaths();
        std::string dir = rules_test::shippedAssetDir();
        ASSERT_FALSE(dir.empty()) << "no folder holds Classic.plist; set TOVRANA_SOURCE or TOVRANA_ASSETS";
        eng::FileUtils::instance().setSearchPaths({dir});
        testing_support::LogCapture log;
        config_ = eng::adopt(new TVRConfig());
        for (const auto& line : log.lines()) ADD_FAILURE() << "loading the shipped lists logged: " << line;
    }
    void TearDown() override {
        config_.reset();
        eng::FileUtils::instance().setSearchPaths(saved_);
        eng::AutoreleasePool::current().drain();
    }

    eng::RefPtr<TVRConfig> config_;
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(MachineDesignTest, StripsAreLongEnoughAndUseTheSharedArtNames) {
    for (const Design& d : designs()) {
        SCOPED_TRACE(d.file);
        const MachineTable& t = *config_->tableForLevel(d.level);
        EXPECT_GE(t.m, d.drawn) << "the steering draws strip elements up to " << d.drawn - 1;
        ASSERT_EQ(t.symbolNames->count(), static_cast<size_t>(t.m));
        for (const auto& name : texts(t.symbolNames.get()))
            EXPECT_NE(std::find(d.vocabulary.begin(), d.vocabulary.end(), name), d.vocabulary.end()) << name;
        for (const auto& id : texts(t.symbolIds.get()))
            EXPECT_GT(eng::parseDecimalInt(id.c_str()), 0)
                << "id " << id << " would read as the any-symbol 0";
        for (const auto& row : texts(t.payTable.get())) {
            Fields f = split(row);
            ASSERT_EQ(f.size(), 4u) << row;
            EXPECT_GT(eng::parseDecimalInt(f[0].c_str()), 0) << row;
            EXPECT_FALSE(f[1] == "0" && f[2] == "0" && f[3] == "0") << row << " would pay every line";
        }
    }
    const MachineTable& home = config_->menuTable;
    std::set<std::string> anyMachine;
    for (const Design& d : designs()) anyMachine.insert(d.vocabulary.begin(), d.vocabulary.end());
    for (const auto& name : texts(home.symbolNames.get())) EXPECT_TRUE(anyMachine.count(name)) << name;
    EXPECT_EQ(home.n, 3);
    EXPECT_GE(home.symbolNames->count(), static_cast<size_t>(16 + home.m))
        << "reel 3 reads entries 16 … 16 + m - 1";
}

TEST_F(MachineDesignTest, EveryForcedCombinationPaysAndHigherRungsPayMore) {
    for (const Design& d : designs()) {
        SCOPED_TRACE(d.file);
        const MachineTable& t = *config_->tableForLevel(d.level);
        Fields ids = texts(t.symbolIds.get());
        std::vector<Fields> rows;
        for (const auto& r : texts(t.payTable.get())) rows.push_back(split(r));
        ASSERT_GE(ids.size(), static_cast<size_t>(d.drawn));

        int previousLowest = 0;
        for (size_t rung = 0; rung < d.rungs.size(); ++rung) {
            bool top = rung + 1 == d.rungs.size();
            int lowest = 0;
            for (const auto& elems : d.rungs[rung]) {
                // A reel that is not forced may rest between two symbols: the weakest line it can give.
                Fields line;
                for (int e : elems) line.push_back(e < 0 ? "0" : ids[static_cast<size_t>(e)]);
                int award = firstAward(line, rows);
                EXPECT_GT(award, 0) << "rung " << rung + 1 << " line " << line[0] << "," << line[1] << ","
                                    << line[2];
                if (top && d.jackpot) {
                    EXPECT_EQ(award, d.jackpot) << "the top rung forces the jackpot";
                }
                lowest = lowest == 0 ? award : std::min(lowest, award);
            }
            if (!top || !d.jackpot) {
                EXPECT_GT(lowest, previousLowest)
                    << "rung " << rung + 1 << " pays no more than the rung below";
            }
            previousLowest = lowest;
        }
    }
}

TEST_F(MachineDesignTest, FreeSpinAndJackpotCodesCanFire) {
    for (const Design& d : designs()) {
        SCOPED_TRACE(d.file);
        const MachineTable& t = *config_->tableForLevel(d.level);
        Fields ids = texts(t.symbolIds.get());
        std::vector<Fields> rows;
        for (const auto& r : texts(t.payTable.get())) rows.push_back(split(r));
        for (int code : d.codes) {
            // A row with this award, all of whose symbols are on the strip, that is the first
            // row its own symbols (the rest of the line resting between symbols) are contained by.
            bool reachable = false;
            for (const auto& r : rows) {
                if (eng::parseDecimalInt(r[0].c_str()) != code) continue;
                bool onStrip = true;
                for (size_t i = 1; i < 4; ++i)
                    if (r[i] != "0" && std::find(ids.begin(), ids.end(), r[i]) == ids.end()) onStrip = false;
                Fields line = {r[1], r[2], r[3]};
                if (onStrip && firstAward(line, rows) == code) reachable = true;
            }
            EXPECT_TRUE(reachable) << "award code " << code;
        }
    }
}

TEST_F(MachineDesignTest, SpecialAndHighBetSymbolsAreOnTheirStrips) {
    for (const Design& d : designs()) {
        SCOPED_TRACE(d.file);
        const MachineTable& t = *config_->tableForLevel(d.level);
        Fields ids = texts(t.symbolIds.get());
        std::vector<int> wanted = d.specialIds;
        wanted.insert(wanted.end(), d.highBetIds.begin(), d.highBetIds.end());
        for (int id : wanted)
            EXPECT_NE(std::find(ids.begin(), ids.end(), std::to_string(id)), ids.end()) << "id " << id;
        if (d.jackpot) {
            // The symbol lit only at the maximum bet is the one the jackpot row is made of.
            std::string jackpotRow = std::to_string(d.jackpot) + "," + std::to_string(d.highBetIds[0]) + "," +
                                     std::to_string(d.highBetIds[0]) + "," + std::to_string(d.highBetIds[0]);
            Fields all = texts(t.payTable.get());
            EXPECT_NE(std::find(all.begin(), all.end(), jackpotRow), all.end()) << jackpotRow;
        }
    }
}
