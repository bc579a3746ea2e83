// The game played from a zip archive of the baked asset set, as a phone's
// APK holds it, against the same game from the folder: the screen walk and a
// machine session give the same dumps, the same screenshots and the same
// player-record states.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"

namespace {

constexpr const char* kClock = "1766620000";

// Every regular file under dir, as paths relative to it.
void listFiles(const std::string& dir, const std::string& rel, std::vector<std::string>& out) {
    DIR* d = opendir((dir + "/" + rel).c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string r = rel.empty() ? name : rel + "/" + name;
        struct stat st;
        if (stat((dir + "/" + r).c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            listFiles(dir, r, out);
        else if (S_ISREG(st.st_mode))
            out.push_back(r);
    }
    closedir(d);
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One headless run of script (after a record-trace line) from assets; its
// output folder holds the dumps, the screenshots and trace.txt.
void runFrom(const std::string& assets, const std::string& script, const std::string& work) {
    eng::FileUtils::createDirectories(work + "/data");
    // One device id for both runs: a fresh one is random.
    ASSERT_TRUE(eng::FileUtils::writeFile(work + "/data/device-id", "0123456789abcdef0123456789abcdef\n"));
    ASSERT_TRUE(eng::FileUtils::writeFile(work + "/run.script", "record-trace trace.txt\n" + script));
    testing_support::ChildRun r = testing_support::runChild(
        std::string("'") + TOVRANA_DESKTOP_EXE + "' --headless --clock " + kClock + " --data-dir '" + work +
        "/data' --shots '" + work + "/out' --script '" + work + "/run.script' --assets '" + assets + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(r.output.find("missing"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("can't"), std::string::npos) << r.output;
}

void expectSameRuns(const std::string& script, size_t atLeastFiles) {
    std::string assets = testing_support::assetDir();
    if (assets.empty()) GTEST_SKIP() << "no asset folder";
    testing_support::TempDir dir;
    // Inside the archive the set sits in a folder, as an APK's "assets/".
    ASSERT_TRUE(testing_support::zipFolder(assets, dir.file("assets.apk"), "assets/"));
    runFrom(assets, script, dir.file("folder"));
    runFrom(dir.file("assets.apk") + "/assets", script, dir.file("archive"));
    std::vector<std::string> files, other;
    listFiles(dir.file("folder/out"), "", files);
    listFiles(dir.file("archive/out"), "", other);
    std::sort(files.begin(), files.end());
    std::sort(other.begin(), other.end());
    EXPECT_EQ(files, other);
    EXPECT_GE(files.size(), atLeastFiles);
    for (const std::string& f : files) {
        std::string a = readAll(dir.file("folder/out/" + f)), b = readAll(dir.file("archive/out/" + f));
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == b) << f << " differs between the folder's run and the archive's";
    }
}

TEST(ArchiveAssets, TheScreenWalkFromAZipIsTheFoldersWalk) {
    expectSameRuns(readAll(testing_support::sourceDir() + "/tests/desktop/walk.script"), 18 + 1);
}

TEST(ArchiveAssets, AMachineSessionFromAZipIsTheFoldersSession) {
    // The first machine's part of the machine pictures: spins, a free-spin
    // award, the jackpot, the dialogs, with their screenshots.
    std::string whole = readAll(testing_support::sourceDir() + "/desktop/shots/machine_screens.script");
    size_t end = whole.find("# ---- Fruit");
    ASSERT_NE(end, std::string::npos);
    expectSameRuns(whole.substr(0, end) + "quit\n", 8);
}

}  // namespace
