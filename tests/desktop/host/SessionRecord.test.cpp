// A session recorded with --record while a script drives the program, then
// replayed headless from a fresh data folder: the replay ends with the same
// player record and sends the same tracking requests (the recording carries
// the device id), and recording the replay gives the same script again. The
// frames are written at least once a second, so a session cut short keeps all
// but its last second.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "platform/TVRBuildSettings.h"
#include "store/zipUtility.h"

#ifndef TOVRANA_DESKTOP_EXE
#error "TOVRANA_DESKTOP_EXE must name the tovrana program"
#endif

namespace {

int runProgram(const std::string& args) {
    const std::string line =
        std::string("timeout 120 '") + TOVRANA_DESKTOP_EXE + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readText(const std::string& path) {
    std::string s;
    eng::FileUtils::readFile(path, s);
    return s;
}

// Every data file of the folder, decrypted: name and document.
std::vector<std::pair<std::string, std::string>> records(const std::string& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (int v = 0; v < 64; ++v) {
        const std::string name = "GameData_1_0_0_" + std::to_string(v) + ".xml";
        if (!eng::FileUtils::isFileExist(dir + "/" + name)) continue;
        eng::RefPtr<zipUtility> zip = eng::adopt(new zipUtility());
        std::string doc;
        if (zip->unzipOpenFile(dir + "/" + name, TVRBuildSettings::appId())) zip->unzipFileToMemory(doc);
        zip->unzipCloseFile();
        out.emplace_back(name, doc);
    }
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST(SessionRecord, AReplayEndsWithTheSameRecordAndTheSameRequests) {
    testing_support::TempDir dir;
    testing_support::LogCapture quiet;
    // The recorded run's folder has its device id; the replay's is fresh.
    ASSERT_TRUE(eng::FileUtils::createDirectories(dir.file("rec")));
    ASSERT_TRUE(
        eng::FileUtils::writeFile(dir.file("rec") + "/device-id", "0123456789abcdef0123456789abcdef"));
    const std::string drive = dir.file("drive.script");
    ASSERT_TRUE(eng::FileUtils::writeFile(drive,
                                          "wait 1\n"
                                          "machine 2\n"
                                          "wait 0.5\n"
                                          "tap-item classic_btn_bestmax\n"
                                          "tap-item classic_btn_spin\n"
                                          "wait 4\n"
                                          "shake\n"
                                          "wait 4\n"
                                          "tap-item classic_btn_spin\n"
                                          "wait 4\n"
                                          "drag 240 400 240 300 0.3\n"
                                          "background\n"
                                          "clock +3600\n"
                                          "foreground\n"
                                          "purchase 500 ORDER-1 coins_500\n"
                                          "wait 2\n"
                                          "key back\n"
                                          "wait 1\n"));
    testing_support::LoopbackHttpServer recorded, replayed;
    const std::string session = dir.file("session.script");
    ASSERT_EQ(
        runProgram("--headless --data-dir '" + dir.file("rec") + "' --script '" + drive + "' --record '" +
                   session + "' --clock 1766620800 --seed 99 --track-url " + recorded.url("")),
        0);
    const std::string script = readText(session);
    EXPECT_NE(script.find("start 1766620800 99 0123456789abcdef0123456789abcdef\n"), std::string::npos)
        << script;
    // No stretch without input goes unwritten for more than a second.
    for (size_t at = script.find("frames "); at != std::string::npos; at = script.find("\nframes ", at + 1)) {
        const size_t digits = script.find_first_of("0123456789", at);
        EXPECT_LE(std::stoi(script.substr(digits)), 60) << script.substr(at, 20);
    }
    EXPECT_NE(script.find("touch began 0 "), std::string::npos);
    EXPECT_NE(script.find("accel 2.2"), std::string::npos);
    EXPECT_NE(script.find("keycode pressed "), std::string::npos);
    EXPECT_NE(script.find("background\nclock +3600.000000\nforeground\n"), std::string::npos) << script;
    EXPECT_NE(script.find("purchase 500 ORDER-1 coins_500\n"), std::string::npos);
    EXPECT_NE(script.find("machine 2\n"), std::string::npos);

    const std::string again = dir.file("again.script");
    ASSERT_EQ(runProgram("--headless --data-dir '" + dir.file("play") + "' --script '" + session +
                         "' --record '" + again + "' --track-url " + replayed.url("")),
              0);
    const auto a = records(dir.file("rec"));
    const auto b = records(dir.file("play"));
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    // Three spins at the highest bet were played and the purchase credited.
    EXPECT_NE(a.back().second.find("<play_count_history>3</play_count_history>"), std::string::npos)
        << a.back().second;
    EXPECT_NE(a.back().second.find("<class_game_states>"), std::string::npos);
    EXPECT_EQ(sorted(recorded.requestLines()), sorted(replayed.requestLines()));
    EXPECT_GT(recorded.requestCount(), 0u);
    // The replay's own recording is the recording.
    const std::string second = readText(again);
    EXPECT_EQ(second.substr(second.find("start")), script.substr(script.find("start")));
}
