// A machine whose list does not load, or loads with no line that pays, cannot
// be played: every way a list goes wrong on a device, each with its one log
// line, and the lists the game ships all playable.
#include "rules/MachineAvailability.h"

#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "rules/TVRConfig.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed read
// is recorded and the caller carries on with whatever text holds.
std::string shippedClassic() {
    std::string text;
    EXPECT_TRUE(eng::FileUtils::readFile(testing_support::sourceDir() + "/assets/Classic.plist", text));
    return text;
}

// Changes the first occurrence only. A missing pattern fails the test; otherwise a reworded list
// would pass through undamaged and its case would test the shipped text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Points the file search at a temporary folder alone, so a config finds just the lists a test
// writes there. The search paths belong to a shared instance, hence the saving and restoring
// around each test.
class MachineAvailability : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::instance().searchPaths();
        eng::FileUtils::instance().setSearchPaths({dir_.path() + "/"});
    }
    void TearDown() override {
        eng::FileUtils::instance().setSearchPaths(saved_);
        // Empties the pool so that objects autoreleased during one test don't linger into the
        // next.
        eng::AutoreleasePool::current().drain();
    }
    TempDir dir_;
    std::vector<std::string> saved_;
};

}  // namespace

TEST_F(MachineAvailability, ADamagedClassicListClosesTheMachineWithOneLine) {
    const std::string good = shippedClassic();
    // Cuts out the whole pay table, from its first row up to the closing tag, so the cases can
    // swap all rows at once. If the first row changes in the shipped list, find returns npos and
    // substr throws.
    const std::string payTable = good.substr(
        good.find("160,4,4,4"), good.find("</string>", good.find("160,4,4,4")) - good.find("160,4,4,4"));
    struct Case {
        const char* name;
        std::string text;  // empty: no file at all
        bool playable;
    };
    // A row is an award and three symbols, 0 standing for any. So 160,40,40,40 can never match,
    // 0,4,4,4 matches but pays nothing, and 1,0,0,0 pays 1 on every line, which is enough to be
    // playable.
    const Case cases[] = {
        {"shipped", good, true},
        {"missing", "", false},
        {"garbage", "\x89PNG not a list \x01\x02", false},
        {"truncated", good.substr(0, good.size() / 3), false},
        {"no symbols (m = 0)", replaced(good, "<string>12</string>", "<string>0</string>"), false},
        {"no rows", replaced(good, payTable, ""), false},
        {"rows of symbols not on the strip", replaced(good, payTable, "160,40,40,40;50,41,0,0"), false},
        {"rows that pay nothing", replaced(good, payTable, "0,4,4,4;0,8,0,0"), false},
        {"one row of any symbols", replaced(good, payTable, "1,0,0,0"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::unlink(dir_.file("Classic.plist").c_str());
        // The cases share one folder and the previous list has just been deleted, so an empty text
        // really leaves no file.
        if (!c.text.empty()) {
            ASSERT_TRUE(eng::FileUtils::writeFile(dir_.file("Classic.plist"), c.text));
        }
        // Must exist before the config, whose constructor loads the lists and logs the faults.
        LogCapture log;
        eng::RefPtr<TVRConfig> config = eng::adopt(new TVRConfig());
        EXPECT_EQ(config->unplayableReason(LEVEL_CLASSIC).empty(), c.playable);
        // One line for Classic (the other three lists are absent here: one each).
        EXPECT_EQ(log.count("the machine cannot be played"), (c.playable ? 0u : 1u) + 3u);
        // Ties the logged line to the reason the config reports, word for word.
        EXPECT_EQ(log.count("Classic.plist: " + config->unplayableReason(LEVEL_CLASSIC) +
                            "; the machine cannot be played"),
                  c.playable ? 0u : 1u);
    }
}

// Runs without the fixture, so it restores the search paths itself. The checks are EXPECTs, which
// don't return early, so a failure still reaches that last line.
TEST(MachineAvailabilityOfShippedLists, EveryMachineTheGameShipsCanBePlayed) {
    std::vector<std::string> saved = eng::FileUtils::instance().searchPaths();
    eng::FileUtils::instance().setSearchPaths({testing_support::sourceDir() + "/assets/"});
    LogCapture log;
    eng::RefPtr<TVRConfig> config = eng::adopt(new TVRConfig());
    for (int level = LEVEL_CLASSIC; level <= LEVEL_PIRATES; ++level)
        EXPECT_EQ(config->unplayableReason(level), "") << level;
    EXPECT_FALSE(log.contains("cannot be played"));
    eng::FileUtils::instance().setSearchPaths(saved);
}
