// Storage faults a phone produces, through the data files' own seam and on the
// real file system: the game keeps its values in memory, logs one line per
// kind of fault, never leaves a generation that does not load, and writes
// everything once the disk works again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StoreTestSupport.h"
#include "store/DataFileSystem.h"
#include "store/GameDataMananger.h"

using namespace store_test;

namespace {

constexpr double kFrame = 1.0 / 60;

// A disk that fails on demand. space: bytes it still takes (a write gets what
// fits, then ENOSPC; negative: no limit); chunk: the most one write call
// takes (short writes the writer must go on from).
class FaultyDisk : public DataFileSystem {
public:
    int createError = 0;  // making a file fails (EROFS: a read-only folder)
    long space = -1;
    size_t chunk = 0;
    int renameError = 0;
    int closeError = 0;
    int unlinkError = 0;
    bool stuck = false;  // writes take nothing and report no error
    int calls = 0;       // calls that failed
    // Opening (or reading) a file of this name fails with the errno.
    std::map<std::string, int> openErrors, readErrors;
    // Every call, in order, with the file or folder it names ("write", "sync"
    // and "close" name the file the descriptor was made for).
    std::vector<std::string> trace;

    void heal() {
        createError = renameError = closeError = unlinkError = 0;
        space = -1;
        stuck = false;
        openErrors.clear();
        readErrors.clear();
    }

    int makeTemporary(char* pathTemplate) override {
        if (createError) return fail(createError);
        int fd = DataFileSystem::makeTemporary(pathTemplate);
        names_[fd] = baseName(pathTemplate);
        trace.push_back("create " + names_[fd]);
        return fd;
    }
    int syncData(int fd) override {
        trace.push_back("sync " + names_[fd]);
        return DataFileSystem::syncData(fd);
    }
    int syncDirectory(const char* dir) override {
        trace.push_back(std::string("sync-folder ") + dir);
        return DataFileSystem::syncDirectory(dir);
    }
    int openForReading(const char* path) override {
        auto e = openErrors.find(baseName(path));
        if (e != openErrors.end()) return fail(e->second);
        int fd = DataFileSystem::openForReading(path);
        names_[fd] = baseName(path);
        return fd;
    }
    ssize_t read(int fd, void* data, size_t size) override {
        auto e = readErrors.find(names_[fd]);
        if (e != readErrors.end()) return fail(e->second);
        return DataFileSystem::read(fd, data, size);
    }
    int unlink(const char* path) override {
        if (unlinkError) return fail(unlinkError);
        trace.push_back("delete " + baseName(path));
        return DataFileSystem::unlink(path);
    }
    ssize_t write(int fd, const void* data, size_t size) override {
        trace.push_back("write " + names_[fd]);
        if (chunk && size > chunk) size = chunk;
        if (stuck) {
            ++calls;
            return 0;
        }
        if (space == 0) return fail(ENOSPC);
        if (space > 0 && size > static_cast<size_t>(space)) size = static_cast<size_t>(space);
        if (space > 0) space -= static_cast<long>(size);
        return DataFileSystem::write(fd, data, size);
    }
    int close(int fd) override {
        trace.push_back("close " + names_[fd]);
        int r = DataFileSystem::close(fd);
        return closeError ? fail(closeError) : r;
    }
    int rename(const char* from, const char* to) override {
        if (renameError) return fail(renameError);
        trace.push_back("rename " + baseName(from) + " " + baseName(to));
        return DataFileSystem::rename(from, to);
    }

private:
    static std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }
    std::map<int, std::string> names_;
    int fail(int error) {
        ++calls;
        errno = error;
        return -1;
    }
};

// Puts a disk in use for one test.
class DiskInUse {
public:
    explicit DiskInUse(DataFileSystem* fs) : previous_(DataFileSystem::use(fs)) {}
    ~DiskInUse() { DataFileSystem::use(previous_); }

private:
    DataFileSystem* previous_;
};

// The generations on disk (hidden files aside) and whether each loads.
std::vector<std::string> unloadableGenerations(const std::string& dir) {
    std::vector<std::string> bad;
    for (const std::string& name : filesIn(dir)) {
        if (name[0] == '.' && name.compare(0, 3, ".~G") == 0) bad.push_back(name + " (unfinished write)");
        if (name.compare(0, 8, "GameData") != 0) continue;
        GameDataOperate doc;
        if (!doc.openFileWithAppID(dir + "/" + name, kAppId) || !doc.hasRootElement()) bad.push_back(name);
    }
    return bad;
}

class StorageFaults : public StoreFixture {
protected:
    // Two launches of play: the data directory then holds t_5, t_4, t_1, t_0.
    void playTwoLaunches() {
        GameDataMananger& m = open();
        m.setIntegerForKey("RunCount", 1);
        m.setIntegerForKey("coins", 600);
        relaunch();
        GameDataMananger& m2 = open();
        m2.setIntegerForKey("RunCount", 2);
        m2.setIntegerForKey("coins", 700);
        relaunch();
    }
};

}  // namespace

class FolderUnderAGenerationsName : public StorageFaults,
                                    public ::testing::WithParamInterface<const char*> {};

// A folder (a non-file) under any generation's name, or under the name the
// next save goes to: later launches keep the run count and the balance.
TEST_P(FolderUnderAGenerationsName, LaterLaunchesKeepTheRecord) {
    const std::string name = GetParam();
    playTwoLaunches();
    ::unlink(path(name).c_str());
    ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0);
    // The newest generation's bytes went with it: the one before holds
    // launch 2's first write (the second went to the newest only).
    const int coinsBefore = name == "GameData_1_0_0_5.xml" ? 600 : 700;
    for (int launch = 3; launch <= 5; ++launch) {
        GameDataMananger& m = open();
        EXPECT_EQ(m.getIntegerForKey("RunCount", 0), launch - 1) << "launch " << launch;
        EXPECT_EQ(m.getIntegerForKey("coins", 0), launch == 3 ? coinsBefore : 800 + 100 * (launch - 4))
            << "launch " << launch;
        m.setIntegerForKey("RunCount", launch);
        m.setIntegerForKey("coins", 800 + 100 * (launch - 3));
        relaunch();
    }
}

// The same on a fresh install: the first launch's values all reach the disk.
TEST_P(FolderUnderAGenerationsName, OnAFreshInstall) {
    const std::string name = GetParam();
    ASSERT_EQ(::mkdir(path(name).c_str(), 0755), 0);
    for (int launch = 1; launch <= 3; ++launch) {
        GameDataMananger& m = open();
        EXPECT_EQ(m.getIntegerForKey("RunCount", 0), launch - 1) << "launch " << launch;
        EXPECT_EQ(m.getIntegerForKey("coins", 500), launch == 1 ? 500 : 500 + launch - 1)
            << "launch " << launch;
        m.setIntegerForKey("RunCount", launch);
        m.setIntegerForKey("coins", 500 + launch);
        m.setIntegerForKey("level", launch);
        relaunch();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, FolderUnderAGenerationsName,
                         ::testing::Values("GameData_1_0_0_5.xml", "GameData_1_0_0_4.xml",
                                           "GameData_1_0_0_1.xml", "GameData_1_0_0_0.xml",
                                           "GameData_1_0_0_6.xml", "GameData_1_0_0_3.xml",
                                           "GameData_1_0_0_7.xml"));

namespace {

// Play as the game saves it: values change during frames, frame ends save.
class FaultsDuringPlay : public StorageFaults {
protected:
    GameDataMananger& start() {
        GameDataMananger& m = open();
        GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
        m.setIntegerForKey("RunCount", 1);
        m.setIntegerForKey("coins", 1);
        frames(m, 2);
        EXPECT_FALSE(m.hasPendingChanges());
        return m;
    }
    // n frames, a spin's worth of values changing in each.
    void play(GameDataMananger& m, int n) {
        for (int i = 0; i < n; ++i) {
            m.setIntegerForKey("coins", ++coins_);
            if (i % 7 == 0) m.setIntegerForKey("play_count_today", ++spins_);
            m.frameEnded(kFrame);
        }
    }
    void frames(GameDataMananger& m, int n) {
        for (int i = 0; i < n; ++i) m.frameEnded(kFrame);
    }
    // Launches again (what was not saved is lost) and checks what the disk holds.
    void expectEverythingOnDiskAfterRelaunch() {
        relaunch();
        GameDataMananger& again = open();
        EXPECT_EQ(again.getIntegerForKey("RunCount", 0), 1);
        EXPECT_EQ(again.getIntegerForKey("coins", 0), coins_);
        EXPECT_EQ(again.getIntegerForKey("play_count_today", 0), spins_);
    }
    int coins_ = 1;
    int spins_ = 0;
};

struct DiskFault {
    const char* name;
    std::function<void(FaultyDisk&)> apply;
    const char* logLine;  // the fault's own line, besides "fail save to zip file"
};

class EachDiskFault : public FaultsDuringPlay, public ::testing::WithParamInterface<DiskFault> {};

}  // namespace

// Each fault for 300 frames of play, then the disk works again.
TEST_P(EachDiskFault, PlayGoesOnAndEverythingIsWrittenOnceTheDiskWorks) {
    FaultyDisk disk;
    DiskInUse inUse(&disk);
    GameDataMananger& m = start();
    const std::set<std::string> before = filesIn(dir_.path());
    log_.clear();
    GetParam().apply(disk);
    play(m, 300);
    EXPECT_GT(disk.calls, 0);
    // The values are in memory; one line per kind of fault, not one per frame.
    EXPECT_EQ(m.getIntegerForKey("coins", 0), coins_);
    EXPECT_TRUE(m.hasPendingChanges());
    EXPECT_EQ(log_.count("fail save to zip file"), 1u);
    EXPECT_EQ(log_.count(GetParam().logLine), 1u) << GetParam().logLine;
    // The disk still holds the last good save, every generation of it loadable,
    // no unfinished write left.
    EXPECT_EQ(filesIn(dir_.path()), before);
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 1);

    disk.heal();
    frames(m, 1);  // the next frame end writes everything
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_TRUE(log_.contains("STORE: the data file is written again"));
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
    expectEverythingOnDiskAfterRelaunch();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, EachDiskFault,
    ::testing::Values(
        DiskFault{"DiskFull", [](FaultyDisk& d) { d.space = 0; }, "No space left on device"},
        DiskFault{"ShortWriteThenFull", [](FaultyDisk& d) { d.space = 300; }, "No space left on device"},
        DiskFault{"FailingRename", [](FaultyDisk& d) { d.renameError = EIO; }, "Input/output error"},
        DiskFault{"WriteMakesNoProgress", [](FaultyDisk& d) { d.stuck = true; }, "Input/output error"},
        DiskFault{"FailingClose", [](FaultyDisk& d) { d.closeError = EDQUOT; }, "quota exceeded"},
        DiskFault{"ReadOnlyFolder", [](FaultyDisk& d) { d.createError = EROFS; }, "Read-only file system"}),
    [](const ::testing::TestParamInfo<DiskFault>& info) { return std::string(info.param.name); });

// Short writes the writer goes on from are no fault: every archive is whole.
TEST_F(FaultsDuringPlay, ShortWritesThatGoOnLeaveWholeArchives) {
    FaultyDisk disk;
    disk.chunk = 7;
    DiskInUse inUse(&disk);
    GameDataMananger& m = start();
    play(m, 120);
    frames(m, 1);
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_FALSE(log_.contains("fail save to zip file"));
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
    expectEverythingOnDiskAfterRelaunch();
}

// A folder read-only from the start: the record is read, play goes on in
// memory, and the first save after the folder becomes writable has it all.
TEST_F(FaultsDuringPlay, ReadOnlyFolderAtStart) {
    {
        GameDataMananger& first = open();
        first.setIntegerForKey("RunCount", 1);
        first.setIntegerForKey("coins", 900);
        relaunch();
    }
    coins_ = 900;
    FaultyDisk disk;
    disk.createError = disk.unlinkError = EROFS;
    DiskInUse inUse(&disk);
    log_.clear();
    GameDataMananger& m = open();
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 900);
    EXPECT_EQ(m.getIntegerForKey("RunCount", 0), 1);
    play(m, 200);
    // One line per kind of fault: the failed write and the failed delete of
    // the rotation, not one of each per frame.
    EXPECT_EQ(log_.count("STORE: cannot write"), 1u);
    EXPECT_EQ(log_.count("STORE: cannot delete"), 1u);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 900);
    disk.heal();
    frames(m, 1);
    expectEverythingOnDiskAfterRelaunch();
}

// The newest generation unreadable (a torn copy an older version left, or
// bytes that are no archive): the one before is loaded, the run count with
// it, so no first-run grant comes again; the next save writes forward from it.
TEST_F(StorageFaults, UnreadableNewestGenerationFallsBackToThePreviousOne) {
    playTwoLaunches();
    const std::string newest = readBytes(path("GameData_1_0_0_5.xml"));
    for (const std::string& damage : {newest.substr(0, newest.size() / 2), std::string("not an archive")}) {
        writeBytes(path("GameData_1_0_0_5.xml"), damage);
        GameDataMananger& m = open();
        EXPECT_EQ(m.getIntegerForKey("RunCount", 0), 2);
        EXPECT_EQ(m.getIntegerForKey("coins", 0),
                  600);  // launch 2's first write; the second was in the newest
        m.setIntegerForKey("coins", 750);
        EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
        relaunch();
        GameDataMananger& again = open();
        EXPECT_EQ(again.getIntegerForKey("coins", 0), 750);
        relaunch();
        for (const std::string& name : filesIn(dir_.path()))
            if (name.compare(0, 8, "GameData") == 0) ::unlink(path(name).c_str());
        playTwoLaunches();
    }
}

namespace {

// The data folder on a real file system of its own: a tmpfs of a few
// kilobytes (root only; skipped elsewhere), which can fill up and be made
// read-only while the game plays.
class SmallRealDisk : public FaultsDuringPlay {
protected:
    void SetUp() override {
        FaultsDuringPlay::SetUp();
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=32k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root): " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        FaultsDuringPlay::TearDown();
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    bool remount(bool readOnly) {
        unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, "size=32k") == 0;
    }
    // Fills what space is left with one file; its path.
    std::string fill() {
        const std::string filler = path("filler");
        int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        const std::string block(512, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        ::close(fd);
        return filler;
    }
    bool mounted_ = false;
};

}  // namespace

TEST_F(SmallRealDisk, FillsUpDuringPlayThenHasRoomAgain) {
    GameDataMananger& m = start();
    log_.clear();
    const std::string filler = fill();
    play(m, 300);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), coins_);
    EXPECT_EQ(log_.count("No space left on device"), 1u);
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
    ASSERT_EQ(::unlink(filler.c_str()), 0);
    frames(m, 1);
    EXPECT_FALSE(m.hasPendingChanges());
    expectEverythingOnDiskAfterRelaunch();
}

TEST_F(SmallRealDisk, MadeReadOnlyDuringPlayThenWritableAgain) {
    GameDataMananger& m = start();
    log_.clear();
    ASSERT_TRUE(remount(true));
    play(m, 300);
    EXPECT_EQ(log_.count("Read-only file system"), 1u);
    EXPECT_EQ(coinsIn(path("GameData_1_0_0_4.xml")), 1);
    ASSERT_TRUE(remount(false));
    frames(m, 1);
    EXPECT_FALSE(m.hasPendingChanges());
    expectEverythingOnDiskAfterRelaunch();
}

// The data folder removed while the game runs (every generation with it):
// the next frame end makes it again and writes the whole record back, with
// no failed save in between.
TEST_F(FaultsDuringPlay, DataFolderRemovedDuringPlayIsMadeAgain) {
    GameDataMananger& m = start();
    log_.clear();
    ASSERT_EQ(shell("rm -rf '" + dir_.path() + "'"), 0);
    play(m, 300);
    frames(m, 1);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), coins_);
    EXPECT_FALSE(m.hasPendingChanges());
    EXPECT_EQ(log_.count("was gone; made again"), 1u);
    EXPECT_FALSE(log_.contains("fail save to zip file"));
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
    expectEverythingOnDiskAfterRelaunch();
}

// Its parents gone with it: the whole path is made again.
TEST_F(StorageFaults, DataFolderRemovedWithItsParentsIsMadeAgain) {
    GameDataSettings s;
    s.dataDir = dir_.file("files/data");
    GameDataMananger::configure(s);
    GameDataMananger* m = GameDataMananger::sharedGameDataMananger();
    m->setIntegerForKey("coins", 5);
    ASSERT_EQ(shell("rm -rf '" + dir_.file("files") + "'"), 0);
    m->setIntegerForKey("coins", 6);
    EXPECT_FALSE(log_.contains("fail save to zip file"));
    relaunch();
    GameDataMananger::configure(s);
    EXPECT_EQ(GameDataMananger::sharedGameDataMananger()->getIntegerForKey("coins", 0), 6);
}

namespace {

struct OpenFault {
    const char* name;
    int error;
    bool onRead;  // the open works, the first read fails
};

class NewestWillNotOpen : public StorageFaults, public ::testing::WithParamInterface<OpenFault> {};

}  // namespace

// The newest generation is there but does not open (no permission, one EIO
// of flash storage): it is no missing file. The one before is loaded (no
// first run again), the newest is never written over nor deleted, the saves
// go in front of it, and the next launch opens them.
TEST_P(NewestWillNotOpen, ItIsKeptAndTheSavesGoInFrontOfIt) {
    playTwoLaunches();
    const std::string newest = path("GameData_1_0_0_5.xml");
    const std::string newestBytes = readBytes(newest);
    FaultyDisk disk;
    DiskInUse inUse(&disk);
    (GetParam().onRead ? disk.readErrors : disk.openErrors)["GameData_1_0_0_5.xml"] = GetParam().error;
    log_.clear();
    GameDataMananger& m = open();
    EXPECT_FALSE(m.memoryOnly());
    EXPECT_EQ(m.getIntegerForKey("RunCount", 0), 2);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 600);  // launch 2's first write
    EXPECT_EQ(log_.count("GameData_1_0_0_5.xml is there but cannot be opened"), 1u);
    EXPECT_EQ(log_.count(std::strerror(GetParam().error)), 1u);
    m.setIntegerForKey("RunCount", 3);
    m.setIntegerForKey("coins", 603);
    EXPECT_EQ(readBytes(newest), newestBytes);
    relaunch();
    disk.heal();
    GameDataMananger& again = open();
    EXPECT_EQ(again.getIntegerForKey("RunCount", 0), 3);
    EXPECT_EQ(again.getIntegerForKey("coins", 0), 603);
    EXPECT_EQ(readBytes(newest), newestBytes);
    EXPECT_EQ(unloadableGenerations(dir_.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Errors, NewestWillNotOpen,
                         ::testing::Values(OpenFault{"PermissionOnOpen", EACCES, false},
                                           OpenFault{"IoErrorOnOpen", EIO, false},
                                           OpenFault{"IoErrorOnRead", EIO, true}),
                         [](const ::testing::TestParamInfo<OpenFault>& info) {
                             return std::string(info.param.name);
                         });

// No generation opens: the game plays in memory and writes nothing at all;
// a later launch that can open them finds the record as it was.
TEST_F(FaultsDuringPlay, NoGenerationOpensPlaysInMemoryAndWritesNothing) {
    playTwoLaunches();
    std::map<std::string, std::string> before;
    for (const std::string& name : filesIn(dir_.path())) before[name] = readBytes(path(name));
    FaultyDisk disk;
    DiskInUse inUse(&disk);
    for (const auto& f : before) disk.openErrors[f.first] = EIO;
    log_.clear();
    GameDataMananger& m = open();
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
    EXPECT_TRUE(m.memoryOnly());
    EXPECT_EQ(log_.count("no generation of the data file can be opened"), 1u);
    play(m, 200);
    EXPECT_TRUE(m.commit() == false);
    std::map<std::string, std::string> after;
    for (const std::string& name : filesIn(dir_.path())) after[name] = readBytes(path(name));
    EXPECT_TRUE(after == before);
    relaunch();
    disk.heal();
    GameDataMananger& again = open();
    EXPECT_EQ(again.getIntegerForKey("RunCount", 0), 2);
    EXPECT_EQ(again.getIntegerForKey("coins", 0), 700);
}

// A FIFO under a generation's name, or under the name the next save goes
// to: the start does not wait on it, the record before it is loaded, and the
// saves go on.
TEST_F(StorageFaults, AFifoUnderAGenerationsNameDoesNotHangTheStart) {
    ::alarm(60);  // a start that waits on the FIFO ends the test program instead of stalling it
    // A fresh install's first name.
    ASSERT_EQ(::mkfifo(path("GameData_1_0_0_3.xml").c_str(), 0644), 0);
    GameDataMananger& fresh = open();
    EXPECT_EQ(fresh.getIntegerForKey("RunCount", 0), 0);
    fresh.setIntegerForKey("RunCount", 1);
    relaunch();
    EXPECT_EQ(open().getIntegerForKey("RunCount", 0), 1);
    relaunch();
    ASSERT_EQ(shell("rm -rf '" + dir_.path() + "'/* '" + dir_.path() + "'/.[!.]*"), 0);

    playTwoLaunches();
    ASSERT_EQ(::unlink(path("GameData_1_0_0_5.xml").c_str()), 0);
    ASSERT_EQ(::mkfifo(path("GameData_1_0_0_5.xml").c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(path("GameData_1_0_0_6.xml").c_str(), 0644), 0);
    GameDataMananger& m = open();
    EXPECT_EQ(m.getIntegerForKey("RunCount", 0), 2);
    EXPECT_EQ(m.getIntegerForKey("coins", 0), 600);
    m.setIntegerForKey("coins", 601);
    relaunch();
    EXPECT_EQ(open().getIntegerForKey("coins", 0), 601);
    ::alarm(0);
}

// Every save is durable the trusted way: the temporary written, its data
// synced, closed, renamed over the generation, then the folder synced.
TEST_F(FaultsDuringPlay, EachSaveSyncsItsDataBeforeTheRenameAndTheFolderAfter) {
    FaultyDisk disk;
    DiskInUse inUse(&disk);
    GameDataMananger& m = start();
    disk.trace.clear();
    play(m, 3);
    frames(m, 1);
    ASSERT_FALSE(disk.trace.empty());
    size_t renames = 0;
    std::string temporary;
    std::vector<std::string> steps;  // of one write, its temporary's name left out
    for (const std::string& call : disk.trace) {
        const std::string verb = call.substr(0, call.find(' '));
        const std::string rest = call.substr(verb.size() + 1);
        if (verb == "create") temporary = rest;
        if (verb == "rename") {
            ++renames;
            EXPECT_EQ(rest.substr(0, temporary.size()), temporary);
        }
        if (verb == "write" && !steps.empty() && steps.back() == "write") continue;
        steps.push_back(verb);
        if (verb == "sync-folder") {
            EXPECT_EQ(steps, (std::vector<std::string>{"create", "write", "sync", "close", "rename",
                                                       "sync-folder"}));
            EXPECT_EQ(rest, dir_.path());
            steps.clear();
        }
    }
    EXPECT_GE(renames, 1u);
    EXPECT_TRUE(steps.empty() || steps == std::vector<std::string>{"delete"}) << steps.size();
}
