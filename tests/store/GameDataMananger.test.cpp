/*
 * Checks how the record manager names, picks, writes and clears its archive files, the generations
 * of one record. A test lays out files or starts with none, opens the manager under an app
 * version, sets values and then looks at the folder, the list of writes or the coins in one
 * archive. relaunch() followed by open() stands for the next start of the app and shows what
 * really reached the disk. The FrameSaves tests hold saves back to frame ends and pass the time
 * themselves with frames().
 */
#include "store/GameDataMananger.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "StoreTestSupport.h"

using namespace store_test;

namespace {

// The observer sits on one manager's document, so a test that relaunches has to call watchWrites()
// again on the manager it then opens.
class DataFiles : public StoreFixture {
protected:
    // Records every archive the manager's document writes, in order.
    void watchWrites(GameDataMananger& m) {
        // Failed writes are left out, so the list holds just the archives that were written. The
        // folder part is cut off after the last slash; with no slash, npos + 1 wraps to 0 and the
        // whole name stays.
        m.document()->setWriteObserver([this](const std::string& p, bool ok) {
            if (ok) written_.push_back(p.substr(p.rfind('/') + 1));
        });
    }
    // Empties the list as it returns it, so each expectation sees only the writes since the one
    // before.
    std::vector<std::string> takeWrites() { return std::exchange(written_, {}); }
    std::vector<std::string> written_;
};

using Names = std::vector<std::string>;
using Files = std::set<std::string>;

}  // namespace

TEST_F(DataFiles, FreshInstallWritesTheFourGenerationsThenKeepsWritingTheNewest) {
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_0_0_3.xml");
    // Opening settles the name but writes nothing; the first setter creates the files.
    EXPECT_TRUE(filesIn(dir_.path()).empty());
    watchWrites(m);
    m.setIntegerForKey("coins", 1);
    // One setter fills all four slots, so a fresh install has its older generations from the first
    // save on. Counter 4 is now the newest, one above the name it opened with.
    EXPECT_EQ(takeWrites(), (Names{"GameData_1_0_0_3.xml", "GameData_1_0_0_4.xml", "GameData_1_0_0_1.xml",
                                   "GameData_1_0_0_0.xml"}));
    m.setIntegerForKey("coins", 2);
    EXPECT_EQ(takeWrites(), (Names{"GameData_1_0_0_0.xml", "GameData_1_0_0_4.xml"}));
    // From here the target is the next generation itself: one write, not the
    // same bytes twice.
    m.setIntegerForKey("coins", 3);
    EXPECT_EQ(takeWrites(), (Names{"GameData_1_0_0_4.xml"}));
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 3);

    // Next launch: the newest opens, the first write adds one counter and
    // deletes the generation before the previous one.
    relaunch();
    GameDataMananger& next = open("1.0");
    EXPECT_EQ(next.currentName(), "GameData_1_0_0_4.xml");
    EXPECT_EQ(next.getIntegerForKey("coins", 0), 3);
    watchWrites(next);
    next.setIntegerForKey("coins", 4);
    EXPECT_EQ(takeWrites(), (Names{"GameData_1_0_0_4.xml", "GameData_1_0_0_5.xml"}));
    // Counter 3, the second newest at launch, made room for 5. The two oldest files stay as they
    // were.
    EXPECT_EQ(filesIn(dir_.path()), (Files{"GameData_1_0_0_5.xml", "GameData_1_0_0_4.xml",
                                           "GameData_1_0_0_1.xml", "GameData_1_0_0_0.xml"}));
}

TEST(DataFileNames, VersionTagsSplittingAndComparison) {
    struct Tag {
        const char* version;
        const char* tag;
    } tags[] = {{"1.0", "1_0_0"}, {"1.1.0", "1_1_0"}, {"2", "2_0_0"}, {"1.2.3.4", "1_2_3_4"}, {"", "_0_0"}};
    for (const auto& t : tags) {
        testing_support::TempDir dir;
        testing_support::LogCapture quiet;
        // The manager is shared by the whole process, so it is reset before each configure();
        // otherwise the tag could come from the version of the round before.
        GameDataMananger::resetForTesting();
        GameDataSettings s;
        s.appVersion = t.version;
        s.dataDir = dir.path();
        GameDataMananger::configure(s);
        EXPECT_EQ(GameDataMananger::sharedGameDataMananger()->getCurAppVersion(), t.tag) << t.version;
        GameDataMananger::resetForTesting();
    }

    std::string v, c;
    GameDataMananger::splitStringWithStr("GameData_1_1_0_4.xml", v, c);
    EXPECT_EQ(v, "1_1_0");
    EXPECT_EQ(c, "4");
    // v and c still hold 1_1_0 and 4 from the call above, so this also proves that old parts are
    // cleared.
    GameDataMananger::splitStringWithStr("GameData.bak", v, c);  // not ours: empty parts, no crash
    EXPECT_EQ(v, "");
    EXPECT_EQ(c, "");

    struct Cmp {
        const char* a;
        const char* b;
        int result;
    } names[] = {
        {"GameData_1_1_0_9.xml", "GameData_1_1_0_10.xml", -1},  // counters are numbers
        {"GameData_1_2_0_0.xml", "GameData_1_10_0_0.xml", -1},  // so are version parts
        {"GameData_2_0_0_0.xml", "GameData_1_9_9_99.xml", 1},
        {"GameData_1_0_0_4.xml", "GameData_1_0_0_4.xml", 0},
    };
    for (const auto& n : names) {
        EXPECT_EQ(GameDataMananger::compareFileName(n.a, n.b), n.result) << n.a << " vs " << n.b;
        // Swapping the names must turn the sign, or sorting the generations would depend on the
        // order in which the folder lists them.
        EXPECT_EQ(GameDataMananger::compareFileName(n.b, n.a), -n.result) << n.b << " vs " << n.a;
    }
    EXPECT_EQ(GameDataMananger::compareFileVersion("1_0_0", "1_0_0"), 0);
    EXPECT_EQ(GameDataMananger::compareFileVersion("1_0", "1_0_0"), 0);  // one text ends: equal so far
    EXPECT_EQ(GameDataMananger::compareFileVersion("1_0_1", "1_0_0"), 1);
}

TEST_F(DataFiles, FiveFilesAreTrimmedToTheFourNewest) {
    // Counter 10 tells number order from text order: as text, "10" sorts before "2" and the
    // manager would open 3. The coins are 100 + counter, so 110 proves which file was read.
    for (int c : {0, 1, 2, 3, 10}) writeRecord(path("GameData_1_0_0_" + std::to_string(c) + ".xml"), 100 + c);
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_0_0_10.xml");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 110);
    EXPECT_EQ(filesIn(dir_.path()), (Files{"GameData_1_0_0_10.xml", "GameData_1_0_0_3.xml",
                                           "GameData_1_0_0_2.xml", "GameData_1_0_0_1.xml"}));
}

TEST_F(DataFiles, DamagedNewestIsDeletedAndTheNextGenerationRewritesIt) {
    writeBytes(path("GameData_1_0_0_5.xml"), "torn");
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    writeRecord(path("GameData_1_0_0_1.xml"), 11);
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_0_0_4.xml");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 44);
    EXPECT_FALSE(isFileExistAt(path("GameData_1_0_0_5.xml")));
    EXPECT_EQ(readBytes(path(".unreadable~GameData_1_0_0_5.xml")), "torn");  // set aside, not lost
    // The damaged file has left its name, so the next generation, 4 + 1, can take it. The save
    // goes to the open file 4 and to 5, and leaves 1 alone.
    m.setIntegerForKey("coins", 45);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_5.xml")), 45);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 45);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_1.xml")), 11);
}

TEST_F(DataFiles, AllGenerationsDamagedStartsAFreshRecord) {
    for (int c : {0, 1, 2, 3}) writeBytes(path("GameData_1_0_0_" + std::to_string(c) + ".xml"), "junk");
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_0_0_3.xml");
    // The default of -1 tells a missing value from a stored 0.
    EXPECT_EQ(m.getIntegerForKey("coins", -1), -1);
    m.setIntegerForKey("coins", 8);
    relaunch();
    EXPECT_EQ(open("1.0").getIntegerForKey("coins", -1), 8);
}

TEST_F(DataFiles, VersionUpdateCopiesTheNewestIntoTheNewFamily) {
    writeRecord(path("GameData_1_0_0_5.xml"), 55);
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    writeRecord(path("GameData_1_0_0_1.xml"), 11);
    writeRecord(path("GameData_1_0_0_0.xml"), 10);
    GameDataMananger& m = open("1.1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_1_0_0.xml");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 55);
    // Newest first. The new family starts at counter 0 with the coins of 1_0_0_5, and ranks above
    // the old files because the version is compared before the counter.
    const auto& g = m.generations().names;
    EXPECT_EQ((Names{g[0], g[1], g[2], g[3]}), (Names{"GameData_1_1_0_0.xml", "GameData_1_0_0_5.xml",
                                                      "GameData_1_0_0_4.xml", "GameData_1_0_0_1.xml"}));
    EXPECT_FALSE(isFileExistAt(path("GameData_1_0_0_0.xml")));  // the fifth goes
    // As after a plain relaunch, the second of the list, here 1_0_0_5, gives way to the new file,
    // and four remain.
    m.setIntegerForKey("coins", 56);
    EXPECT_EQ(filesIn(dir_.path()), (Files{"GameData_1_1_0_0.xml", "GameData_1_1_0_1.xml",
                                           "GameData_1_0_0_4.xml", "GameData_1_0_0_1.xml"}));
    EXPECT_EQ(coinsIn(path("GameData_1_1_0_1.xml")), 56);
}

TEST_F(DataFiles, VersionUpdateCarriesTheNewestReadableGenerationWhenTheNewestIsDamaged) {
    writeBytes(path("GameData_1_0_0_5.xml"), "torn");
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    GameDataMananger& m = open("1.1.0");
    EXPECT_EQ(m.currentName(), "GameData_1_1_0_0.xml");
    // The copy is made from the newest file that can be read, not from the newest name, so 44 is
    // carried over.
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 44);
}

TEST_F(DataFiles, NameInASubdirectoryDoesNotHideTheRecord) {
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    ASSERT_EQ(::mkdir(path("backup").c_str(), 0755), 0);
    // Counter 9 would win if files below the folder took part in the choice.
    writeRecord(path("backup/GameData_1_0_0_9.xml"), 99);
    GameDataMananger& m = open("1.0");
    EXPECT_TRUE(log_.contains("/backup/GameData_1_0_0_9.xml"));  // walked and logged
    EXPECT_EQ(m.currentName(), "GameData_1_0_0_4.xml");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 44);
}

TEST_F(DataFiles, UnfinishedWritesOfAKilledRunAreCleanedUp) {
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    // A half-written archive carries the prefix .~ and a suffix after the name. Unlike the
    // .unreadable~ files it is removed on opening, and its counter 5 does not outrank 4.
    writeBytes(path(".~GameData_1_0_0_5.xml.AbC123"), "half an archive");
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 44);
    EXPECT_EQ(filesIn(dir_.path()), (Files{"GameData_1_0_0_4.xml"}));
}

TEST_F(DataFiles, UnwritableDirectoryKeepsValuesInMemoryUntilWritesWorkAgain) {
    GameDataMananger& m = open("1.0");
    m.setIntegerForKey("coins", 1);
    // Take the directory away and put a file in its place, so it cannot be
    // made again (running as root, permissions would not stop the writes).
    const std::string aside = dir_.path() + "-aside";
    ASSERT_EQ(::rename(dir_.path().c_str(), aside.c_str()), 0);
    writeBytes(dir_.path(), "a file");
    log_.clear();
    m.setIntegerForKey("coins", 2);
    m.setStringForKey("name", "kept");
    EXPECT_TRUE(log_.contains("fail save to zip file"));
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 2);
    ASSERT_EQ(::unlink(dir_.path().c_str()), 0);
    ASSERT_EQ(::rename(aside.c_str(), dir_.path().c_str()), 0);
    // The failed saves left the old archive as it was, still with the value from before the folder
    // went away.
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 1);
    // A save writes the whole record, not just the changed key, so this one setter also brings
    // coins 2 and the name to the disk.
    m.setIntegerForKey("level", 3);
    relaunch();
    GameDataMananger& again = open("1.0");
    EXPECT_EQ(again.getIntegerForKey("coins", 0), 2);
    EXPECT_EQ(again.getStringForKey("name", ""), "kept");
    EXPECT_EQ(again.getIntegerForKey("level", 0), 3);
}

TEST_F(DataFiles, DirectoryWhereTheNewestFileShouldBe) {
    writeRecord(path("GameData_1_0_0_4.xml"), 44);
    ASSERT_EQ(::mkdir(path("GameData_1_0_0_5.xml").c_str(), 0755), 0);
    writeBytes(path("GameData_1_0_0_5.xml/keep"), "x");  // not empty, so it stays
    GameDataMananger& m = open("1.0");
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 44);
    m.setIntegerForKey("coins", 45);  // the folder is moved away whole, and the generation written
    EXPECT_TRUE(log_.contains("STORE: GameData_1_0_0_5.xml is not a data file; moved to"));
    EXPECT_FALSE(log_.contains("fail save to zip file"));
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_5.xml")), 45);
    EXPECT_EQ(readBytes(path(".unreadable~GameData_1_0_0_5.xml/keep")), "x");
}

namespace {

// At 60 frames a second the 1.5 s limit on waiting is 90 frames.
constexpr double kFrame = 1.0 / 60;

class FrameSaves : public DataFiles {
protected:
    GameDataMananger& openForFrames() {
        GameDataMananger& m = open("1.0");
        GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
        watchWrites(m);
        return m;
    }
    // The manager learns of time only through the length passed here, so the waits are exact and
    // no test has to sleep.
    void frames(GameDataMananger& m, int n) {
        for (int i = 0; i < n; ++i) m.frameEnded(kFrame);
    }
};

}  // namespace

TEST_F(FrameSaves, AFramesWritesLandInOneSaveOnceAFrameAddsNothing) {
    GameDataMananger& m = openForFrames();
    // A press: several values in one frame.
    m.setIntegerForKey("stake", 3);
    m.setIntegerForKey("coins", 497);
    m.setStringForKey("name", "spin");
    m.setBoolForKey("music", false);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 497);  // read back from memory at once
    // This frame had changes, so the save waits for a frame without them.
    frames(m, 1);
    EXPECT_TRUE(takeWrites().empty());
    EXPECT_TRUE(m.hasPendingChanges());
    frames(m, 1);  // a frame without changes: the press is saved
    // saveCount() counts saves, not files: this one save wrote four archives.
    EXPECT_EQ(m.saveCount(), 1u);
    // One pass of the rotation, as a single setter makes on a fresh install.
    EXPECT_EQ(takeWrites(), (Names{"GameData_1_0_0_3.xml", "GameData_1_0_0_4.xml", "GameData_1_0_0_1.xml",
                                   "GameData_1_0_0_0.xml"}));
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 497);

    // Frames without a change, and writes that change nothing, save nothing.
    frames(m, 200);
    // Setting the value already held marks nothing as pending.
    m.setIntegerForKey("coins", 497);
    frames(m, 2);
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_EQ(m.saveCount(), 1u);

    // Changes on every frame (a count-up) wait together, at most 1.5 s.
    for (int i = 0; i < 89; ++i) {
        m.setIntegerForKey("coins", 500 + i);
        frames(m, 1);
    }
    EXPECT_EQ(m.saveCount(), 1u);
    // Counter 4 stays the newest for the rest of this run, so reading that file shows what the
    // latest save held.
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 497);
    m.setIntegerForKey("coins", 589);
    frames(m, 1);  // the 90th frame of changes
    EXPECT_EQ(m.saveCount(), 2u);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 589);
    // The wait starts anew after a save: these 30 frames are half a second, well within the limit,
    // so nothing is written until the changes stop.
    for (int i = 0; i < 30; ++i) {
        m.setIntegerForKey("coins", 600 + i);
        frames(m, 1);
    }
    frames(m, 1);  // they stop: saved at the end of the first quiet frame
    EXPECT_EQ(m.saveCount(), 3u);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 629);

    // commit() does not wait; going back to saving at once saves what waits.
    m.setIntegerForKey("coins", 700);
    EXPECT_TRUE(m.commit());
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 700);
    m.setIntegerForKey("coins", 701);
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtOnce);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 701);
    m.setIntegerForKey("coins", 702);  // and every setter saves again
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 702);
    // Three saves so far, then one each for commit(), the switch to AtOnce and the setter after
    // it.
    EXPECT_EQ(m.saveCount(), 6u);
}

TEST_F(FrameSaves, AFailedSaveKeepsTheValuesAndTheNextFrameWritesThem) {
    GameDataMananger& m = openForFrames();
    m.setIntegerForKey("coins", 1);
    frames(m, 2);
    // Beside the folder, not in it, since a folder cannot be renamed into itself.
    const std::string aside = dir_.path() + "-aside";
    // A file in the folder's place: it cannot be made again.
    auto takeFolderAway = [&] {
        // ASSERT_EQ returns from the function it stands in, here the lambda, which therefore must
        // return nothing.
        ASSERT_EQ(::rename(dir_.path().c_str(), aside.c_str()), 0);
        writeBytes(dir_.path(), "a file");
    };
    auto bringFolderBack = [&] {
        ASSERT_EQ(::unlink(dir_.path().c_str()), 0);
        ASSERT_EQ(::rename(aside.c_str(), dir_.path().c_str()), 0);
    };

    takeFolderAway();
    m.setIntegerForKey("coins", 2);
    // The first frame carries the change and waits; the second is quiet and tries to save.
    frames(m, 2);  // the save fails
    EXPECT_TRUE(m.hasPendingChanges());
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 2);
    bringFolderBack();
    m.setIntegerForKey("level", 3);
    frames(m, 1);  // a frame of changes, but after a failure nothing waits
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_TRUE(log_.contains("STORE: the data file is written again"));
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 2);

    // A folder that stays unwritable: a failed save on every frame, one log
    // line per kind of fault, not one per frame.
    takeFolderAway();
    // The earlier failure logged the same lines. The good save since then ended that fault, so the
    // new one is reported again, and the counts must start from zero.
    log_.clear();
    for (int i = 0; i < 100; ++i) {
        m.setIntegerForKey("spins", i);
        frames(m, 2);
    }
    m.setStringForKey("name", "kept");
    // With the loop's 200 frames that makes 300 failing frames for the single line of each kind
    // expected below.
    frames(m, 100);
    EXPECT_TRUE(m.hasPendingChanges());
    EXPECT_EQ(log_.count("fail save to zip file"), 1u);
    EXPECT_EQ(log_.count("STORE: cannot write"), 1u);
    EXPECT_EQ(log_.count("STORE: the data file could not be written"), 1u);
    bringFolderBack();
    // No setter is needed: the values are still pending, so the next frame end tries again by
    // itself.
    frames(m, 1);
    EXPECT_FALSE(m.hasPendingChanges());
    relaunch();
    GameDataMananger& again = open("1.0");
    // 99 is the last value of the loop, set while no save could succeed, so it was held in memory
    // until the folder came back.
    EXPECT_EQ(again.getIntegerForKey("spins", 0), 99);
    EXPECT_EQ(again.getStringForKey("name", ""), "kept");
    EXPECT_EQ(again.getIntegerForKey("level", 0), 3);
}
