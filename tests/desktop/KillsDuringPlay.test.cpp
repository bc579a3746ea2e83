// Kills the headless game with SIGKILL at random moments of a scripted
// session, many times over. After each kill the record on disk must load and
// equal a state the same session saved at the end of some frame (or be
// absent when the kill came before the first save), and the game must start
// on it again without taking it for a first run, paying a spin the kill cut
// off.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "rules/InterruptedSpin.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"

#ifndef TOVRANA_DESKTOP_EXE
#error "TOVRANA_DESKTOP_EXE must name the tovrana program"
#endif

namespace {

using Clock = std::chrono::steady_clock;

std::string sessionScript() {
    return std::string(TOVRANA_TEST_SOURCE_DIR) + "/tests/desktop/kill_session.script";
}

// Starts the headless game on dataDir with script; its pid.
pid_t startGame(const std::string& dataDir, const std::string& script, const std::string& shots) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(TOVRANA_DESKTOP_EXE, TOVRANA_DESKTOP_EXE, "--headless", "--script", script.c_str(),
                "--data-dir", dataDir.c_str(), "--shots", shots.c_str(), "--seed", "7", "--clock",
                "1800000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int waitExit(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The record the game would open in dir: the newest data file that loads
// ("" when there is none).
std::string recordIn(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ignored)) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, 8, "GameData") == 0 && entry.is_regular_file()) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return GameDataMananger::compareFileName(a, b) == 1;
    });
    for (const std::string& name : names) {
        GameDataOperate doc;
        if (doc.openFileWithAppID(dir + "/" + name, GameDataSettings::defaultAppId()) && doc.hasRootElement())
            return doc.printedDocument();
    }
    return "";
}

int intIn(const std::string& record, const std::string& key) {
    std::string open = "<" + key + ">";
    size_t at = record.find(open);
    return at == std::string::npos ? -1 : std::atoi(record.c_str() + at + open.size());
}

// The win of the spin the record holds as pressed and not settled (the next
// start pays it); 0 for none.
int pendingWinIn(const std::string& record) {
    const std::string open = "<pending_spin>";
    size_t at = record.find(open);
    if (at == std::string::npos) return 0;
    at += open.size();
    rules::InterruptedSpin spin;
    if (!rules::parseInterruptedSpin(record.substr(at, record.find('<', at) - at), spin)) return 0;
    return rules::settleInterrupted(spin).win;
}

std::set<std::string> readTrace(const std::string& path) {
    std::string all;
    eng::FileUtils::readFile(path, all);
    std::set<std::string> states;
    const std::string sep = "\n\x1e\n";
    for (size_t from = 0, at; (at = all.find(sep, from)) != std::string::npos; from = at + sep.size())
        states.insert(all.substr(from, at - from));
    return states;
}

int rounds() {
    const char* n = std::getenv("TOVRANA_KILL_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

}  // namespace

TEST(KillsDuringPlay, EveryKillLeavesARecordSavedAtAFrameEnd) {
    testing_support::TempDir work;
    testing_support::LogCapture quiet;
    // The session played through once: every state it saves, and how long it runs.
    const std::string refData = work.file("reference");
    const auto started = Clock::now();
    ASSERT_EQ(waitExit(startGame(refData, sessionScript(), work.path())), 0);
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const std::set<std::string> saved = readTrace(work.file("trace.txt"));
    ASSERT_GT(saved.size(), 3u) << "the session saves too little to test";
    const std::string finalRecord = recordIn(refData);
    ASSERT_TRUE(saved.count(finalRecord));

    const std::string restartScript = work.file("restart.script");
    ASSERT_TRUE(eng::FileUtils::writeFile(restartScript, "frames 3\nquit\n"));
    std::mt19937 random(20261225);
    std::uniform_real_distribution<double> moment(0.0, seconds * 1.05);
    int killed = 0, beforeFirstSave = 0, restarts = 0;
    std::set<std::string> seen;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string data = work.file("kill-" + std::to_string(round));
        pid_t pid = startGame(data, sessionScript(), work.file("shots-" + std::to_string(round)));
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        if (::kill(pid, SIGKILL) == 0) ++killed;
        waitExit(pid);

        const std::string record = recordIn(data);
        if (record.empty()) {
            ++beforeFirstSave;
        } else {
            ASSERT_TRUE(saved.count(record)) << "a record no frame end saved:\n" << record;
            seen.insert(record);
        }
        // Every fourth round: the game starts on what the kill left, and it is no first run.
        if (round % 4 == 0) {
            ++restarts;
            ASSERT_EQ(waitExit(startGame(data, restartScript, work.path())), 0);
            const std::string after = recordIn(data);
            if (!record.empty()) {
                EXPECT_EQ(intIn(after, "RunCount"), intIn(record, "RunCount") + 1);
                // A spin the kill cut off is paid at the start.
                EXPECT_EQ(intIn(after, "coin_current_today"),
                          intIn(record, "coin_current_today") + pendingWinIn(record));
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
        std::filesystem::remove_all(work.file("shots-" + std::to_string(round)), ignored);
    }
    std::printf(
        "[ kills    ] %d SIGKILLs over a %.2f s session, %zu saved states, %zu of them met; %d before the "
        "first save; %d restarts\n",
        killed, seconds, saved.size(), seen.size(), beforeFirstSave, restarts);
    EXPECT_GE(killed, rounds() * 9 / 10);
}
