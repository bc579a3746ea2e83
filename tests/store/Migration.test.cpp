/*
 * Tests the move of values from the old settings store into the game data file, together with the
 * folder search that decides whether the move is still due. A typical test writes old values, runs
 * copyDateFromStoredSettings(), then drops the manager and opens the folder again, so the checks
 * read what reached the disk. The clock, the writable path and the manager are shared by the whole
 * process, so the fixture sets them before a test and puts them back afterwards.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/StoredSettings.h"
#include "store/GameDataMananger.h"
#include "store/TVRLegacyMigration.h"

namespace {

using testing_support::TempDir;
using TVRLegacyMigration::copyDateFromStoredSettings;
using TVRLegacyMigration::findGamaDataFile;

// Fits a 32-bit int (the limit is 2147483647), so the cast in the curPlayTime expectation loses
// nothing.
constexpr int64_t kNow = 1760000000;

class MigrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed clock lets the default for curPlayTime be compared exactly with kNow.
        eng::Clock::setManualSeconds(kNow);
        eng::FileUtils::instance().setWritablePath(writable_.path());
        useDataDir(writable_.path());
    }
    // Runs before writable_ is destroyed, so the manager lets go of its folder while the TempDir
    // object still exists.
    void TearDown() override {
        GameDataMananger::resetForTesting();
        eng::FileUtils::instance().reset();
        eng::Clock::useSystem();
    }
    // The reset has to come along with the new settings: a manager left from before would go on
    // answering from memory. Configuring opens no file; the next sharedGameDataMananger() call
    // works with the new folder.
    void useDataDir(const std::string& dir) {
        GameDataMananger::resetForTesting();
        GameDataSettings s;
        s.dataDir = dir;
        GameDataMananger::configure(s);
    }
    // A new launch: the manager reopens the files.
    GameDataMananger* relaunch(const std::string& dir) {
        useDataDir(dir);
        return GameDataMananger::sharedGameDataMananger();
    }
    eng::StoredSettings& old() { return eng::StoredSettings::instance(); }

    TempDir writable_;
    testing_support::LogCapture log_;
};

// The search has three results: -1 when the folder does not exist, 0 when it holds no data file, 1
// when one is found at some depth.
TEST(FindGamaDataFile, Cases) {
    TempDir d;
    EXPECT_EQ(findGamaDataFile(d.file("missing")), -1);
    EXPECT_EQ(findGamaDataFile(d.path()), 0);
    eng::FileUtils::writeFile(d.file(".GameData_1_0_0_0.xml"), "x");  // hidden: skipped
    eng::FileUtils::writeFile(d.file("StoredSettings.xml"), "x");
    eng::FileUtils::createDirectories(d.file("GameData_folder"));  // a folder's own name does not count
    EXPECT_EQ(findGamaDataFile(d.path()), 0);
    // Two levels down, so a search of the top folder alone would still return 0.
    eng::FileUtils::createDirectories(d.file("a/b"));
    eng::FileUtils::writeFile(d.file("a/b/GameData_1_0_0_2.xml"), "x");
    EXPECT_EQ(findGamaDataFile(d.path()), 1);
    // A link back up the tree is not followed.
    TempDir loop;
    // "up" points at the folder that contains it, so following it would lead through up/up/up
    // without end.
    ASSERT_EQ(symlink(loop.path().c_str(), (loop.path() + "/up").c_str()), 0);
    EXPECT_EQ(findGamaDataFile(loop.path()), 0);
}

TEST_F(MigrationTest, NoStoredSettingsFileDoesNothing) {
    copyDateFromStoredSettings();
    EXPECT_EQ(findGamaDataFile(writable_.path()), 0);  // the data file was not even opened
    EXPECT_FALSE(old().backingFileExists());
}

TEST_F(MigrationTest, OnlyALevelGivesTheLevelAndEveryDefault) {
    old().setInt("level_current", 4);
    // Without this check, the expectation after the copy that the file is gone could pass on a
    // file that never existed.
    ASSERT_TRUE(old().backingFileExists());
    copyDateFromStoredSettings();
    EXPECT_FALSE(old().backingFileExists());

    GameDataMananger* data = relaunch(writable_.path());
    struct Expect {
        const char* key;
        int value;
    } ints[] = {
        {"level_current", 4},
        {"play_count_today", 0},
        {"coin_winlose_today", 0},
        {"coin_current_today", 500},
        {"feespin_today", 0},
        {"jackpot_today", 0},
        {"play_count_history", 0},
        {"coin_losewin_history", 0},
        {"coin_current_history", 500},
        {"freespin_history", 0},
        {"jackpot_history", 0},
        {"curPlayTime", static_cast<int>(kNow)},
        {"RunCount", 0},
        {"last_bonus_time", 0},
        {"exp_current", 0},
        {"height_scores", 500},
        {"ClassicAwardCount", 1000},
        {"FruitAwardCount", 2400},
        {"AnimalAwardCount", 4000},
        {"PiratesAwardCount", 10000},
        {"ClassicAwardIndex", 1},
        {"FruitAwardIndex", 1},
        {"AnimalAwardIndex", 1},
        {"PiratesAwardIndex", 1},
        {"ClassicIncome", 0},
        {"FruitIncome", 0},
        {"AnimalIncome", 0},
        {"PiratesIncome", 0},
        {"UpdateVer110", 0},
    };
    for (const Expect& e : ints) {
        // A sentinel default shows the key was written, not just defaulted on reading.
        EXPECT_EQ(data->getIntegerForKey(e.key, -777), e.value) << e.key;
    }
    for (const char* key : {"FirstEnterMain", "MusicFlag", "SharkFlag"}) {
        EXPECT_TRUE(data->getBoolForKey(key, false)) << key;
    }
    // Restore strings have no default: one missing from the old settings stays missing from the
    // data file.
    EXPECT_EQ(data->getStringForKey("menu_game_states", "absent"), "absent");
    EXPECT_FALSE(data->getBoolForKey("game_states_unlcok3", false));  // unlocks come with the next launch

    // Runs once: a second call finds the data file and stops.
    old().setInt("level_current", 9);
    copyDateFromStoredSettings();
    // A finished copy removes the old file, so its survival shows that the second call stopped
    // before copying; the level stays 4, not 9.
    EXPECT_TRUE(old().backingFileExists());
    EXPECT_EQ(relaunch(writable_.path())->getIntegerForKey("level_current", 0), 4);
}

// The stored values differ from the defaults (12345 against 500, false against true, 1600000000
// against kNow), so a default written in their place would fail the test.
TEST_F(MigrationTest, ValuesAndRestoreStringsAreCopied) {
    old().setInt("coin_current_today", 12345);
    old().setBool("MusicFlag", false);
    old().setInt("curPlayTime", 1600000000);
    old().setString("menu_game_states", "1,2,3");
    old().setString("pirates_game_states", "9;9;9");
    old().setString("fruit_game_states", "");
    copyDateFromStoredSettings();
    GameDataMananger* data = relaunch(writable_.path());
    EXPECT_EQ(data->getIntegerForKey("coin_current_today", 0), 12345);
    EXPECT_FALSE(data->getBoolForKey("MusicFlag", true));
    EXPECT_EQ(data->getIntegerForKey("curPlayTime", 0), 1600000000);
    EXPECT_EQ(data->getStringForKey("menu_game_states", ""), "1,2,3");
    EXPECT_EQ(data->getStringForKey("pirates_game_states", ""), "9;9;9");
    // The empty string was not copied as an empty value: the key is absent, so the caller's
    // default comes back.
    EXPECT_EQ(data->getStringForKey("fruit_game_states", "absent"), "absent");
}

// With the data files in a folder of their own, the search of the writable
// folder does not see them and the old settings decide alone.
class SeparateDataDir : public MigrationTest {
protected:
    // The base set-up points the manager at writable_, so it must run first; relaunch() then moves
    // it to dataDir_.
    void SetUp() override {
        MigrationTest::SetUp();
        GameDataMananger* data = relaunch(dataDir_.path());
        for (const char* key : {"menu_game_states", "class_game_states", "fruit_game_states"}) {
            data->setStringForKey(key, std::string("kept-") + key);
        }
        // Drops the manager that wrote the strings, so the migration meets them as data left by an
        // earlier launch.
        useDataDir(dataDir_.path());
    }
    TempDir dataDir_;
};

TEST_F(SeparateDataDir, EmptyStoredRestoreStringsLeaveTheDataFilesOnes) {
    // With this value absent, the clean-up would also clear class_game_states, which the test
    // expects to survive.
    old().setInt("UpdateNewRun", 2);  // clean-up already done by an older version
    old().setString("menu_game_states", "");
    old().setString("fruit_game_states", "new-fruit");
    copyDateFromStoredSettings();
    GameDataMananger* data = relaunch(dataDir_.path());
    EXPECT_EQ(data->getStringForKey("menu_game_states", ""), "kept-menu_game_states");
    EXPECT_EQ(data->getStringForKey("class_game_states", ""), "kept-class_game_states");
    // A stored string that is not empty replaces the one already in the data file.
    EXPECT_EQ(data->getStringForKey("fruit_game_states", ""), "new-fruit");
}

TEST_F(SeparateDataDir, FirstNewRunClearsStaleMachineRestoreStrings) {
    // Storing any value also creates the old settings file, without which the migration does
    // nothing.
    old().setInt("RunCount", 3);  // "UpdateNewRun" absent: 1
    copyDateFromStoredSettings();
    GameDataMananger* data = relaunch(dataDir_.path());
    // The clean-up spares the menu's string and clears those of the machines.
    EXPECT_EQ(data->getStringForKey("menu_game_states", ""), "kept-menu_game_states");
    EXPECT_EQ(data->getStringForKey("class_game_states", ""), "");
    EXPECT_EQ(data->getStringForKey("fruit_game_states", ""), "");
}

TEST_F(MigrationTest, ADataFileThatCannotBeWrittenKeepsTheOldSettings) {
    // A path below a regular file cannot be created even by root, whereas a folder made read-only
    // through its permission bits would not stop root.
    eng::FileUtils::writeFile(writable_.file("plainfile"), "x");
    useDataDir(writable_.file("plainfile/data"));
    old().setInt("coin_current_today", 4242);
    copyDateFromStoredSettings();
    // The old file may go only after the data file is written; here it is still the sole copy of
    // the 4242 coins.
    EXPECT_TRUE(old().backingFileExists());
    EXPECT_EQ(old().getInt("coin_current_today", 0), 4242);
    EXPECT_TRUE(log_.contains("MIGRATE: the data file could not be written"));
}

}  // namespace
