/*
 * Checks the two lookup tables that the resource manager reads from property lists: logical names
 * to file names, and item names to positions. The fixture writes small lists into a temporary
 * directory and makes it the only search path; each test then builds its own manager, which loads
 * the lists in its constructor. The last test uses the shared instance instead and looks only at
 * its identity.
 */
#include "app/TVRResourceManager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"

using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Returns nothing because ASSERT_TRUE needs a void function; a failed write is reported, but the
// caller carries on.
void writePlist(const TempDir& dir, const std::string& name,
                const std::map<std::string, std::string>& values) {
    ASSERT_TRUE(testing_support::writeStringPlist(dir.file(name), values));
}

class TVRResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::instance().searchPaths();
        // The search path must be replaced before a test constructs its manager, since the lists
        // are looked up at that moment.
        eng::FileUtils::instance().setSearchPaths({dir_.path()});
        // The entry with the empty key makes a lookup with no machine prefix visible: it returns
        // "empty-key" instead of looking like a miss. There is no entry for play3_lion_normal, so
        // that key can serve as a real miss.
        writePlist(dir_, "ImageFileMapping.plist",
                   {{"play2_7_normal", "fruit_7.png"},
                    {"play2_7_m_normal", "fruit_7_blur.png"},
                    {"play2_7_s_normal", "fruit_7_lit.png"},
                    {"play1_cherry_normal", "cherry.png"},
                    {"play4_skull_s_normal", "skull_lit.png"},
                    {"homepage_icon_lion_normal", "home_lion.png"},
                    {"", "empty-key"},
                    {"font_digit26", "digits26.fnt"}});
        writePlist(dir_, "gameitemposition.plist",
                   {{"both", "12.5,300"},
                    {"onlyX", "40"},
                    {"blanks", "  7.25 ,   -3  "},
                    {"trailingComma", "5,"},
                    {"junk", "abc,1e2xyz"},
                    {"threeParts", "1,2,3"},
                    {"huge", "1e300,nan"},
                    {"empty", ""}});
    }
    void TearDown() override {
        eng::FileUtils::instance().setSearchPaths(saved_);
        eng::AutoreleasePool::current().drain();
    }

    TempDir dir_;
    std::vector<std::string> saved_;
};

// Turns a missing entry into text, so that hits and misses can stand in the same table of expected
// values.
std::string nameOf(const eng::String* s) {
    return s ? s->str() : "<none>";
}

}  // namespace

TEST_F(TVRResourceManagerTest, NamesResolveAndMissesGiveNothing) {
    auto rm = eng::adopt(new TVRResourceManager());
    EXPECT_EQ(nameOf(rm->getImageName("font_digit26")), "digits26.fnt");
    EXPECT_EQ(rm->getImageName("no_such_name"), nullptr);
    // The short name is wrapped before the lookup: "lion" becomes homepage_icon_lion_normal.
    EXPECT_EQ(nameOf(rm->getMenuIconName("lion")), "home_lion.png");
    EXPECT_EQ(rm->getMenuIconName("tiger"), nullptr);
}

TEST_F(TVRResourceManagerTest, IconNamesFollowMachinePrefixAndVariant) {
    auto rm = eng::adopt(new TVRResourceManager());
    // The key is built as play, the machine's number, the name, an optional _m for fuzzy or _s for
    // bright, and _normal. So "skull" on the pirates machine in the bright variant gives
    // play4_skull_s_normal, which maps to skull_lit.png. A level without a machine prefix gives an
    // empty key, whatever the name and variant.
    struct Case {
        const char* name;
        int level, type;
        const char* key;
        const char* value;
    } cases[] = {
        {"7", LEVEL_FRUIT, ICON_NORMAL, "play2_7_normal", "fruit_7.png"},
        {"7", LEVEL_FRUIT, ICON_FUZZY, "play2_7_m_normal", "fruit_7_blur.png"},
        {"7", LEVEL_FRUIT, ICON_BRIGHT, "play2_7_s_normal", "fruit_7_lit.png"},
        {"7", LEVEL_FRUIT, 3, "play2_7_normal", "fruit_7.png"},  // unknown variants are plain
        {"7", LEVEL_FRUIT, -1, "play2_7_normal", "fruit_7.png"},
        {"cherry", LEVEL_CLASSIC, ICON_NORMAL, "play1_cherry_normal", "cherry.png"},
        {"skull", LEVEL_PIRATES, ICON_BRIGHT, "play4_skull_s_normal", "skull_lit.png"},
        {"lion", LEVEL_ANIMAL, ICON_NORMAL, "play3_lion_normal", "<none>"},
        {"7", LEVEL_HOME, ICON_NORMAL, "", "empty-key"},  // no machine prefix: the empty key
        {"7", 6, ICON_BRIGHT, "", "empty-key"},
        {"7", 0, ICON_NORMAL, "", "empty-key"},
    };
    for (const auto& c : cases) {
        // The key is checked apart from the lookup, so a failure shows whether the name was built
        // wrongly or the table gave the wrong entry.
        EXPECT_EQ(TVRResourceManager::iconKey(c.name, c.level, c.type), c.key) << c.name << " " << c.level;
        EXPECT_EQ(nameOf(rm->getIconName(c.name, c.level, c.type)), c.value) << c.key;
    }
}

TEST_F(TVRResourceManagerTest, ItemPositionsReadLikeStrtod) {
    auto rm = eng::adopt(new TVRResourceManager());
    // A number is read as far as it makes sense and the rest is ignored: in "abc,1e2xyz" the first
    // part has no digits and gives 0, while the second stops at x and gives 100. A missing second
    // part is 0, a third part is dropped, and 1e300 is too large for a float, so it becomes 0.
    struct Case {
        const char* key;
        float x, y;
    } cases[] = {
        {"both", 12.5f, 300.0f},       {"onlyX", 40.0f, 0.0f}, {"blanks", 7.25f, -3.0f},
        {"trailingComma", 5.0f, 0.0f}, {"junk", 0.0f, 100.0f}, {"threeParts", 1.0f, 2.0f},
        {"huge", 0.0f, 0.0f},  // not a finite float: read as 0
        {"empty", 0.0f, 0.0f},         {"absent", 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        eng::Vec2 p = rm->getItemPosition(c.key);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.key;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.key;
    }
}

TEST_F(TVRResourceManagerTest, MissingListsGiveEmptyTables) {
    LogCapture log;
    // Good lists still lie in the search path under the default names, so the empty results below
    // also show that the names passed here are the ones used.
    auto rm = eng::adopt(new TVRResourceManager("NoMapping.plist", "NoPositions.plist"));
    EXPECT_TRUE(log.contains("NoMapping.plist"));
    EXPECT_TRUE(log.contains("NoPositions.plist"));
    EXPECT_EQ(rm->getImageName("font_digit26"), nullptr);
    EXPECT_EQ(rm->getIconName("7", LEVEL_FRUIT, ICON_NORMAL), nullptr);
    EXPECT_EQ(rm->getItemPosition("both"), eng::Vec2());
}

TEST_F(TVRResourceManagerTest, SharedInstanceIsOneObjectEvenUnderRacingFirstCalls) {
    TVRResourceManager* seen[4] = {};
    std::vector<std::thread> threads;
    // Here s refers to an array element, not to a loop copy, so the reference stays valid after
    // the iteration. Each thread writes its own slot, and the slots are read only after the joins,
    // so no lock is needed.
    for (auto& s : seen) threads.emplace_back([&s] { s = TVRResourceManager::defaultResourceManager(); });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (auto* s : seen) EXPECT_EQ(s, seen[0]);
    EXPECT_EQ(TVRResourceManager::defaultResourceManager(), seen[0]);
}
