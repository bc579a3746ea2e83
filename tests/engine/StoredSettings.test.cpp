/*
 * Checks that key-value settings are kept in an XML file in the writable directory and survive
 * every kind of trouble with it. The settings object is shared by the whole process, so each test
 * points the writable path at its own temporary directory, and switching that path is also how a
 * test makes the object read from disk again. The tests cover exact round trips, edits and
 * deletion behind the object's back, damaged files, and writes that fail and are retried.
 */
#include "engine/StoredSettings.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/FileUtils.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

class StoredSettingsTest : public ::testing::Test {
protected:
    // A new directory holds no settings file, so values left by an earlier test must not show up
    // here.
    void SetUp() override { FileUtils::instance().setWritablePath(dir.path()); }
    void TearDown() override { FileUtils::instance().reset(); }

    std::string fileText() const {
        std::string text;
        FileUtils::readFile(dir.file(StoredSettings::kFileName), text);
        return text;
    }

    TempDir dir;
    StoredSettings& settings = StoredSettings::instance();
};

}  // namespace

TEST_F(StoredSettingsTest, ValuesSurviveARoundTripThroughTheFile) {
    EXPECT_FALSE(settings.backingFileExists());
    EXPECT_EQ(settings.getInt("level_current", 1), 1);
    EXPECT_TRUE(settings.getBool("MusicFlag", true));
    EXPECT_EQ(settings.getString("menu_game_states", "none"), "none");
    EXPECT_FALSE(settings.backingFileExists()) << "reading alone must not create the file";

    // Each string threatens the file format in its own way: empty or blank text, outer spaces,
    // markup characters, line breaks and tabs, a NUL byte, and UTF-8 beyond ASCII.
    const std::string awkward[] = {"",
                                   "plain",
                                   "  spaced  ",
                                   " ",
                                   "<tag attr=\"x\">&amp;</tag> ]]>",
                                   "line1\nline2\ttab",
                                   "crlf\r\nnul\0end",
                                   "\xc3\xa9t\xc3\xa9 \xe2\x82\xac"};
    settings.setInt("level_current", 4);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    settings.setInt("negative", -2147483647 - 1);
    settings.setBool("MusicFlag", false);
    settings.setBool("SharkFlag", true);
    settings.setDouble("ratio", 0.1);
    settings.setFloat("volume", 0.3f);
    for (size_t i = 0; i < sizeof awkward / sizeof awkward[0]; ++i)
        settings.setString("s" + std::to_string(i), awkward[i]);
    // The one string above with a NUL needs its real length.
    const std::string withNul("crlf\r\nnul\0end", 13);
    // The 13 bytes are 4 + 2 + 3 + 1 + 3, counting the line break and the NUL. This replaces the
    // shortened string that the loop stored under the same key.
    settings.setString("s6", withNul);
    ASSERT_TRUE(settings.flush());
    ASSERT_TRUE(settings.backingFileExists());
    EXPECT_EQ(settings.backingFilePath(), dir.file(StoredSettings::kFileName));

    // Another directory and back: the values come from the file, not from memory.
    TempDir other;
    FileUtils::instance().setWritablePath(other.path());
    // The other directory has no file, so the default must come back and not the 4 still set for
    // the first one.
    EXPECT_EQ(settings.getInt("level_current", 1), 1);
    FileUtils::instance().setWritablePath(dir.path());

    EXPECT_EQ(settings.getInt("level_current", 1), 4);
    EXPECT_EQ(settings.getInt("negative"), -2147483647 - 1);
    EXPECT_FALSE(settings.getBool("MusicFlag", true));
    EXPECT_TRUE(settings.getBool("SharkFlag", false));
    // Compared exactly: the stored text needs enough digits to give back the very same double.
    EXPECT_EQ(settings.getDouble("ratio"), 0.1);
    EXPECT_EQ(settings.getFloat("volume"), 0.3f);
    for (size_t i = 0; i < sizeof awkward / sizeof awkward[0]; ++i) {
        // awkward[6] was built from a C string and ends at the NUL, while "s6" now holds the full
        // text and is checked below.
        if (i == 6) continue;
        EXPECT_EQ(settings.getString("s" + std::to_string(i), "?"), awkward[i]) << i;
    }
    EXPECT_EQ(settings.getString("s6"), withNul);
    EXPECT_TRUE(settings.hasKey("s0")) << "an empty string is a value, not a missing key";
    EXPECT_EQ(settings.getString("s0", "default"), "");

    // Numbers are read from text the way the game reads all its numbers.
    settings.setString("text", "  12abc");
    // Leading spaces are skipped and reading stops at the first non-digit, so this gives 12 and
    // not the default 99.
    EXPECT_EQ(settings.getInt("text", 99), 12);
    settings.remove("text");
    EXPECT_EQ(settings.getInt("text", 99), 99);
}

TEST_F(StoredSettingsTest, FollowsEditsMadeToTheFileOnDisk) {
    settings.setInt("UpdateNewRun", 1);
    ASSERT_TRUE(FileUtils::writeFile(dir.file(StoredSettings::kFileName),
                                     "<?xml version=\"1.0\"?>\n<StoredSettings version=\"1\">"
                                     "<value key=\"UpdateNewRun\">2</value>"
                                     "<value key=\"level_current\">7</value></StoredSettings>"));
    // The object itself set 1 a moment ago, so getting 2 proves that it noticed the rewritten
    // file.
    EXPECT_EQ(settings.getInt("UpdateNewRun"), 2);
    EXPECT_EQ(settings.getInt("level_current"), 7);
}

TEST_F(StoredSettingsTest, DeletingTheFileForgetsEverything) {
    settings.setInt("level_current", 4);
    // No flush comes before this: a set writes the file at once.
    ASSERT_TRUE(settings.backingFileExists());
    EXPECT_TRUE(settings.deleteBackingFile());
    EXPECT_FALSE(settings.backingFileExists());
    EXPECT_EQ(settings.getInt("level_current", 1), 1);
    EXPECT_TRUE(settings.deleteBackingFile()) << "deleting a missing file is not a failure";
    settings.setInt("RunCount", 3);
    EXPECT_TRUE(settings.backingFileExists());
    // Creating a new file must not bring back the 4 that was deleted with the old one.
    EXPECT_EQ(settings.getInt("level_current", 1), 1);
}

TEST_F(StoredSettingsTest, DamagedFileReadsAsEmptyAndIsKeptUntilASet) {
    // The first three are unusable as a whole: an unclosed root, a wrong root element, and bytes
    // that are not XML, given a length because they begin with NUL. The fourth is well-formed, but
    // "zz" is not hex, so only that entry is bad.
    const std::string damaged[] = {
        "<StoredSettings><value key=\"level_current\">4</value>",  // cut short
        "<OtherRoot><value key=\"level_current\">4</value></OtherRoot>",
        std::string("\x00\x01garbage", 9),
        "<StoredSettings><value key=\"k\" encoding=\"hex\">zz</value>"
        "<value key=\"level_current\">5</value></StoredSettings>",
    };
    for (size_t i = 0; i < sizeof damaged / sizeof damaged[0]; ++i) {
        SCOPED_TRACE(i);
        TempDir d;
        FileUtils::instance().setWritablePath(d.path());
        const std::string path = d.file(StoredSettings::kFileName);
        ASSERT_TRUE(FileUtils::writeFile(path, damaged[i]));
        // Created anew for each file, so the count below covers this file alone.
        LogCapture logs;
        EXPECT_EQ(settings.getInt("k_missing", 1), 1);
        // The results of these two reads do not matter; they are here to show that repeated reads
        // add no further log lines.
        settings.getInt("level_current", 1);
        settings.getBool("MusicFlag", true);
        EXPECT_EQ(logs.lines().size(), 1u) << "one line per damaged file, not one per read";
        if (i == 3) {
            // Only the bad entry is lost; the rest of the file is good.
            EXPECT_EQ(settings.getInt("level_current", 1), 5);
            continue;
        }
        EXPECT_EQ(settings.getInt("level_current", 1), 1);
        EXPECT_TRUE(settings.backingFileExists());
        std::string onDisk;
        FileUtils::readFile(path, onDisk);
        EXPECT_EQ(onDisk, damaged[i]) << "reading must not touch a damaged file";

        // The first set has to write a new file, and this is the moment the damaged one is moved
        // to the ".damaged" name.
        settings.setInt("RunCount", 2);
        std::string aside;
        ASSERT_TRUE(FileUtils::readFile(path + ".damaged", aside));
        EXPECT_EQ(aside, damaged[i]) << "the damaged file is kept aside, not lost";
        EXPECT_EQ(settings.getInt("RunCount"), 2);
    }
    FileUtils::instance().setWritablePath(dir.path());
}

TEST_F(StoredSettingsTest, FailedWriteKeepsValuesAndFlushRetries) {
    TempDir parent;
    const std::string gone = parent.file("missing-then-file");
    // A regular file where the directory should be: writes fail.
    ASSERT_TRUE(FileUtils::writeFile(gone, "x"));
    FileUtils::instance().setWritablePath(gone);
    LogCapture logs;
    settings.setInt("level_current", 3);
    EXPECT_TRUE(logs.contains("SETTINGS: cannot write"));
    EXPECT_EQ(settings.getInt("level_current"), 3) << "the value lives on in memory";
    // The obstacle is still there, so flush must report failure rather than drop the unsaved
    // value.
    EXPECT_FALSE(settings.flush());

    ASSERT_TRUE(FileUtils::removeFile(gone));
    // With the regular file gone nothing exists at that path, so flush has to create the directory
    // as well as the file in it.
    EXPECT_TRUE(settings.flush());
    EXPECT_TRUE(settings.backingFileExists());
    // Moves the path off the parent directory before that is destroyed at the end of the test.
    FileUtils::instance().setWritablePath(dir.path());
}
