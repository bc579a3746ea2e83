/*
 * Checks the configuration object: its fixed numbers, setters, text splitter, random draw and the
 * machine tables it builds from property lists. The constructor does the reading, so the list
 * tests first write files into a folder of their own, then create the object and look at its
 * tables and at the log. Broken lists do not stop construction; they give shorter or empty tables
 * and log lines that name the file. Search paths and the autorelease pool outlive a single test,
 * so the fixture puts back the one and drains the other.
 */
#include "rules/TVRConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Copies the entries in order into plain strings, which can be compared as a whole and stay valid
// after the pool is drained. The array must not be null, as it is used without a check.
std::vector<std::string> texts(const eng::Array* a) {
    std::vector<std::string> out;
    for (size_t i = 0; i < a->count(); ++i) out.push_back(a->stringAtIndex(i)->str());
    return out;
}

void writePlist(const TempDir& dir, const std::string& name,
                const std::map<std::string, std::string>& values) {
    ASSERT_TRUE(testing_support::writeStringPlist(dir.file(name), values));
}

// Every test reads its property lists from its own folder only.
class TVRConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir_.path()});
    }
    void TearDown() override {
        eng::FileUtils::instance().setSearchPaths(saved_);
        eng::AutoreleasePool::current().drain();
    }
    // Lists must be on disk before this call, because the constructor reads them; the tables do
    // not follow a file written afterwards.
    eng::RefPtr<TVRConfig> make() { return eng::adopt(new TVRConfig()); }

    TempDir dir_;
    std::vector<std::string> saved_;
};

}  // namespace

// The test folder holds no lists here, so these numbers come from the code and do not depend on a
// property list being found.
TEST_F(TVRConfigTest, ConstantsHaveTheirBuiltInValues) {
    LogCapture quiet;
    auto c = make();
    const std::vector<std::pair<const char*, std::pair<int, int>>> ints = {
        {"columnStorageNumber", {c->getcolumnStorageNumber(), 5}},
        {"secondLevel", {c->getsecondLevel(), 1000}},
        {"thirdLevel", {c->getthirdLevel(), 2000}},
        {"fourthLevel", {c->getfourthLevel(), 3000}},
        {"fiveLevel", {c->getfiveLevel(), 14000}},
        {"sixLevel", {c->getsixLevel(), 40000}},
        {"directorWidth", {c->getdirectorWidth(), 480}},
        {"directorHeight", {c->getdirectorHeight(), 800}},
        {"initPosYOffset", {c->getinitPosYOffset(), 7}},
        {"posYOffset", {c->getposYOffset(), 15}},
        {"playlightOffset", {c->getplaylightOffset(), 57}},
        {"itemSpriteWidht", {c->getitemSpriteWidht(), 132}},
        {"itemSpriteHeight", {c->getitemSpriteHeight(), 120}},
        {"levelMaxOffetY", {c->getlevelMaxOffetY(), 150}},
        {"currentLayer", {c->getcurrentLayer(), 0}},
        {"clockUpOffset", {c->getclockUpOffset(), 24}},
        {"clockDownOffset", {c->getclockDownOffset(), 72}},
        {"EXPPerSpin", {c->getEXPPerSpin(), 2}},
        {"rewardPerHour", {c->getrewardPerHour(), 200}},
        {"maxRewardMoney", {c->getmaxRewardMoney(), 3000}},
        {"SHOWRATESCREENAFTERLAUNCHCOUNT", {c->getSHOWRATESCREENAFTERLAUNCHCOUNT(), 5}},
        {"EXPPerCoin", {c->getEXPPerCoin(), 100}},
        {"InitClassicAwardMoney", {c->getInitClassicAwardMoney(), 1000}},
        {"InitFruitAwardMoney", {c->getInitFruitAwardMoney(), 2400}},
        {"InitAnimalAwardMoney", {c->getInitAnimalAwardMoney(), 4000}},
        {"InitPiratesAwardMoney", {c->getInitPiratesAwardMoney(), 10000}},
        {"returnLayer", {c->getreturnLayer(), 0}},
    };
    for (const auto& [name, v] : ints) EXPECT_EQ(v.first, v.second) << name;

    EXPECT_FLOAT_EQ(c->getspinTime1(), 1.2f);
    EXPECT_FLOAT_EQ(c->getspinTime2(), 1.9f);
    EXPECT_FLOAT_EQ(c->getspinTime3(), 2.6f);
    EXPECT_FLOAT_EQ(c->getlightTime(), 1.5f);
    EXPECT_FLOAT_EQ(c->shakeThreshold, 1.5f);
    EXPECT_FALSE(c->getisPlaySound());
    EXPECT_FALSE(c->getisShowiAd());

    const std::vector<int> classic = {c->getClassicAward1(), c->getClassicAward2(), c->getClassicAward3(),
                                      c->getClassicAward4(), c->getClassicAward5(), c->getClassicAward6(),
                                      c->getClassicAward7()};
    const std::vector<int> fruit = {c->getFruitAward1(), c->getFruitAward2(), c->getFruitAward3(),
                                    c->getFruitAward4(), c->getFruitAward5()};
    const std::vector<int> animal = {c->getAnimalAward1(), c->getAnimalAward2(), c->getAnimalAward3(),
                                     c->getAnimalAward4(), c->getAnimalAward5(), c->getAnimalAward6(),
                                     c->getAnimalAward7()};
    const std::vector<int> pirates = {c->getPiratesAward1(), c->getPiratesAward2(), c->getPiratesAward3(),
                                      c->getPiratesAward4(), c->getPiratesAward5(), c->getPiratesAward6(),
                                      c->getPiratesAward7()};
    EXPECT_EQ(classic, (std::vector<int>{50, 100, 200, 400, 900, 1500, 2500}));
    EXPECT_EQ(fruit, (std::vector<int>{500, 750, 1250, 2500, 6000}));
    EXPECT_EQ(animal, (std::vector<int>{500, 625, 1000, 1250, 2000, 2500, 5000}));
    EXPECT_EQ(pirates, (std::vector<int>{1250, 2500, 3750, 5000, 7500, 12500, 25000}));
}

TEST_F(TVRConfigTest, SettersStoreWhatTheyAreGiven) {
    LogCapture quiet;
    auto c = make();
    c->setcurrentLayer(LAYER_PLAY);
    EXPECT_EQ(c->getcurrentLayer(), 12);
    c->setreturnLayer(7);
    EXPECT_EQ(c->getreturnLayer(), 7);
    c->setspinTime2(0.25f);
    EXPECT_FLOAT_EQ(c->getspinTime2(), 0.25f);
    c->setisPlaySound(true);
    EXPECT_TRUE(c->getisPlaySound());
    // Through the base class too: the accessors are virtual and overridable.
    eng::Ref* asRef = c.get();
    EXPECT_EQ(dynamic_cast<TVRConfig*>(asRef)->getcurrentLayer(), 12);
}

// A delimiter ends a part, as with std::getline, instead of standing between two. So "a,b," gives
// two parts and "a,," gives "a" and one empty part, while empty text gives none. Blanks are kept
// as they are.
TEST(TVRConfigSplit, ComponentByCharFollowsLineReads) {
    struct Case {
        const char* text;
        char delimiter;
        std::vector<std::string> parts;
    } cases[] = {
        {"a,b,", ',', {"a", "b"}},
        {"a,,b", ',', {"a", "", "b"}},
        {"", ',', {}},
        {",", ',', {""}},
        {",a", ',', {"", "a"}},
        {"a,,", ',', {"a", ""}},
        {" a , b", ',', {" a ", " b"}},
        {"10,1,2,3;20,0,0,4", ';', {"10,1,2,3", "20,0,0,4"}},
        {"1#2#", '#', {"1", "2"}},
        {"no delimiter", ';', {"no delimiter"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(texts(TVRConfig::componentByChar(c.text, c.delimiter)), c.parts) << c.text;
    // Null text yields an empty array and not a null one, so the result can be counted without a
    // check.
    EXPECT_EQ(TVRConfig::componentByChar(nullptr, ',')->count(), 0u);
    eng::AutoreleasePool::current().drain();
}

TEST(TVRConfigRandom, DrawsLowToHighExcludedFromTheSharedGenerator) {
    ::srand48(1234);
    // The high end is never drawn, so a range has high minus low values: 1 to 101 gives 100 of
    // them, and 20000 draws are plenty to hit each. The last range covers a low end below zero.
    const std::vector<std::pair<int, int>> ranges = {{1, 3}, {1, 101}, {0, 12}, {-5, -2}};
    for (const auto& [low, high] : ranges) {
        std::set<int> seen;
        for (int i = 0; i < 20000; ++i) {
            int v = TVRConfig::getRandomNumber(low, high);
            ASSERT_GE(v, low);
            ASSERT_LT(v, high);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(high - low)) << low << ".." << high;
    }
    // Exactly one lrand48 step per draw, so a seeded run repeats.
    ::srand48(99);
    // The raw draws are taken first and the seed is set again, so both runs start from the same
    // state. A draw is low plus the raw number modulo the width: for 3 and 16 the width is 13, and
    // a raw 30 would give 3 + 4 = 7.
    std::vector<long> raw;
    for (int i = 0; i < 5; ++i) raw.push_back(::lrand48());
    ::srand48(99);
    for (long r : raw) EXPECT_EQ(TVRConfig::getRandomNumber(3, 16), 3 + static_cast<int>(r % 13));
    // A range wider than an int does not overflow.
    int wide = TVRConfig::getRandomNumber(-2000000000, 2000000000);
    // The width is 4000000000, above the INT_MAX of 2147483647, so it has to be worked out in a
    // wider type; a width that wrapped could push the result under the low end.
    EXPECT_GE(wide, -2000000000);
}

TEST_F(TVRConfigTest, MachineListsKeepEveryThirdEntryAndMenuTheFirstNTimesM) {
    // The menu list is read without skipping: n times m is 4, so the first four of six names and
    // of five ids stay and the rest are ignored.
    writePlist(dir_, "Menu.plist",
               {{"n", "2"}, {"m", "2"}, {"name", "h1,h2,h3,h4,h5,h6"}, {"yuansuID", "1,2,3,4,5"}});
    // With m at 4 the entries 0, 3, 6 and 9 are kept, so ten names are enough: d is the last one
    // needed and nothing has to follow it. The closing semicolon of the pay table adds no third
    // row, and the blank before the maxLine number does no harm.
    writePlist(dir_, "Classic.plist",
               {{"n", "3"},
                {"m", "4"},
                {"name", "a,a2,a3,b,b2,b3,c,c2,c3,d"},
                {"yuansuID", "1,x,x,2,x,x,3,x,x,4,x,x"},
                {"payTable", "50,1,1,1;10,2,0,0;"},
                {"maxNote", "3"},
                {"maxLine", " 1"}});
    LogCapture log;
    auto c = make();
    EXPECT_EQ(c->menuTable.n, 2);
    EXPECT_EQ(c->menuTable.m, 2);
    EXPECT_EQ(texts(c->menuTable.symbolNames.get()), (std::vector<std::string>{"h1", "h2", "h3", "h4"}));
    EXPECT_EQ(texts(c->menuTable.symbolIds.get()), (std::vector<std::string>{"1", "2", "3", "4"}));

    const MachineTable& t = c->classicTable;
    EXPECT_EQ(t.n, 3);
    EXPECT_EQ(t.m, 4);
    EXPECT_EQ(texts(t.symbolNames.get()), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(texts(t.symbolIds.get()), (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_EQ(texts(t.payTable.get()), (std::vector<std::string>{"50,1,1,1", "10,2,0,0"}));
    EXPECT_EQ(t.maxNote, 3);
    EXPECT_EQ(t.maxLine, 1);
    // Addresses are compared: the call hands out the configuration's own table and no copy, so the
    // pointer is good only while the object lives. A level without a table gives null.
    EXPECT_EQ(c->tableForLevel(LEVEL_CLASSIC), &c->classicTable);
    EXPECT_EQ(c->tableForLevel(LEVEL_HOME), &c->menuTable);
    EXPECT_EQ(c->tableForLevel(6), nullptr);
    EXPECT_FALSE(log.contains("Classic.plist")) << "a complete list logs nothing";
}

TEST_F(TVRConfigTest, MissingListsAndKeysLogAndLeaveEmptyTables) {
    // Menu: no file; Classic: no entries; Fruit: keys missing; Animal: lists too short; Pirates: a
    // malformed row.
    writePlist(dir_, "Fruit.plist", {{"m", "3"}, {"name", "a,b,c,d,e,f,g"}});
    // At m = 4 both lists fall short: seven names reach entries 0, 3 and 6 and give a, b and c,
    // while four ids reach 0 and 3 and give 1 and 2. The strip is cut to the shorter side, so c is
    // dropped and m becomes 2.
    writePlist(dir_, "Animal.plist",
               {{"n", "3"},
                {"m", "4"},
                {"name", "a,_,_,b,_,_,c"},
                {"yuansuID", "1,_,_,2"},
                {"payTable", "5,1,0,0"},
                {"maxNote", "10"},
                {"maxLine", "3"}});
    ASSERT_TRUE(eng::FileUtils::writeFile(dir_.file("Classic.plist"), "<plist><dict/></plist>"));
    // A pay table row needs exactly four fields. Of the five rows here the empty one, the one with
    // two fields and the one with five are dropped and logged, and the last row moves up to index
    // 1.
    writePlist(dir_, "Pirates.plist",
               {{"n", "3"},
                {"m", "1"},
                {"name", "a"},
                {"yuansuID", "1"},
                {"payTable", "5,1,0,0;;7,1;8,1,1,1,1;9,1,1,0"},
                {"maxNote", "15"},
                {"maxLine", "5"}});
    LogCapture log;
    auto c = make();

    // One line per fault, each naming the file (and the key when there is one).
    EXPECT_EQ(log.count("Menu.plist"), 1u);
    EXPECT_EQ(log.count("Classic.plist"), 2u);  // no entries; so the machine cannot be played
    EXPECT_EQ(log.count("Animal.plist"), 2u);
    EXPECT_EQ(c->classicTable.m, 0);
    // A table that could not be read still holds an empty array, so count() works on it without a
    // null check.
    EXPECT_EQ(c->classicTable.payTable->count(), 0u);

    EXPECT_TRUE(log.contains("Fruit.plist: key \"yuansuID\" missing"));
    EXPECT_TRUE(log.contains("Fruit.plist: key \"payTable\" missing"));
    EXPECT_TRUE(log.contains("Fruit.plist: key \"maxNote\" missing"));
    // The seven names would be enough for the 3 wanted, yet without ids m drops to 0 and the names
    // go as well, which keeps the two lists the same length.
    EXPECT_EQ(c->fruitTable.m, 0) << "names without ids make no strip";
    EXPECT_EQ(c->fruitTable.symbolNames->count(), 0u);

    EXPECT_TRUE(log.contains("Animal.plist: key \"name\""));
    EXPECT_TRUE(log.contains("Animal.plist: key \"yuansuID\""));
    EXPECT_EQ(c->animalTable.m, 2) << "the strip keeps the symbols that have both a name and an id";
    EXPECT_EQ(texts(c->animalTable.symbolNames.get()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(texts(c->animalTable.symbolIds.get()), (std::vector<std::string>{"1", "2"}));

    EXPECT_EQ(texts(c->piratesTable.payTable.get()), (std::vector<std::string>{"5,1,0,0", "9,1,1,0"}));
    EXPECT_EQ(log.count("Pirates.plist: key \"payTable\" row"), 3u);
}
