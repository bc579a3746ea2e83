// Kills the headless game with SIGKILL at moments of a scripted session, many
// times over. After each kill the record on disk must load and equal a state
// the same session saved at the end of some frame (or be absent when the kill
// came before the first save), and the game must start on it again without
// taking it for a first run, paying a spin the kill cut off. The moments are
// chosen by the game's own progress, not by the clock: the child reports each
// frame it ends ("report-frames" on a pipe), and the kill comes inside a frame
// drawn from the whole session, or during the start-up before the first
// frame, so a slow build (a sanitizer's) or a loaded machine is killed at the
// same spread of places.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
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

// The descriptor a child's frame reports go to.
constexpr int kReportFd = 3;

// Starts the headless game on dataDir with script; its pid. reportFd, when
// not -1, becomes the child's descriptor 3 (the script's "report-frames
// /dev/fd/3").
pid_t startGame(const std::string& dataDir, const std::string& script, const std::string& shots,
                int reportFd = -1) {
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        if (reportFd == kReportFd) {
            ::fcntl(kReportFd, F_SETFD, 0);  // keep it open across exec
        } else if (reportFd >= 0) {
            ::dup2(reportFd, kReportFd);
        }
        ::execl(TOVRANA_DESKTOP_EXE, TOVRANA_DESKTOP_EXE, "--headless", "--script", script.c_str(),
                "--data-dir", dataDir.c_str(), "--shots", shots.c_str(), "--seed", "7", "--clock",
                "1800000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// A child's frame reports, one number a line, read from a pipe as they come.
class FrameReports {
public:
    FrameReports() {
        int fds[2] = {-1, -1};
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            read_ = fds[0];
            write_ = fds[1];
        }
    }
    ~FrameReports() {
        closeWriteEnd();
        if (read_ >= 0) ::close(read_);
    }
    FrameReports(const FrameReports&) = delete;
    FrameReports& operator=(const FrameReports&) = delete;

    int writeEnd() const { return write_; }
    // Once the child holds its copy.
    void closeWriteEnd() {
        if (write_ >= 0) ::close(write_);
        write_ = -1;
    }
    // The next frame the child ended; false once it has gone (or after a
    // minute without a report, only against a child that hangs).
    bool next(uint64_t& frame) {
        for (;;) {
            size_t end = buffered_.find('\n');
            if (end != std::string::npos) {
                frame = std::strtoull(buffered_.c_str(), nullptr, 10);
                buffered_.erase(0, end + 1);
                return true;
            }
            pollfd pfd{read_, POLLIN, 0};
            if (::poll(&pfd, 1, 60000) != 1) return false;
            char chunk[512];
            ssize_t n = ::read(read_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffered_.append(chunk, size_t(n));
        }
    }

private:
    int read_ = -1, write_ = -1;
    std::string buffered_;
};

double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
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

// How fast the game goes on this machine, as its reports show it: from the
// fork to the end of its first frame, and a frame after that. Learnt from the
// reference run and kept up to date from every round, so a machine that slows
// down on the way (other work starting) is followed.
struct Pace {
    double startup = 0;   // seconds
    double perFrame = 0;  // seconds

    // A run whose first report (frame first) came after startupSeconds and
    // its frame last after frameSeconds.
    void learn(double startupSeconds, uint64_t first, uint64_t last, double frameSeconds, bool firstRun) {
        const double w = firstRun ? 1.0 : 0.25;
        startup += (startupSeconds - startup) * w;
        // Over enough frames for the reports' bunching (a reader woken late
        // finds several) not to matter.
        if (last >= first + 50)
            perFrame += ((frameSeconds - startupSeconds) / double(last - first) - perFrame) * w;
    }
};

int rounds() {
    const char* n = std::getenv("TOVRANA_KILL_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 200;
}

}  // namespace

TEST(KillsDuringPlay, EveryKillLeavesARecordSavedAtAFrameEnd) {
    testing_support::TempDir work;
    testing_support::LogCapture quiet;
    // The session with its frame reports on descriptor 3.
    std::string session;
    ASSERT_TRUE(eng::FileUtils::readFile(sessionScript(), session));
    const std::string script = work.file("session.script");
    ASSERT_TRUE(eng::FileUtils::writeFile(
        script, "report-frames /dev/fd/" + std::to_string(kReportFd) + "\n" + session));
    // The session played through once: every state it saves, its frames, and
    // the pace of this machine.
    const std::string refData = work.file("reference");
    uint64_t frames = 0;
    Pace pace;
    {
        FrameReports reports;
        const auto started = Clock::now();
        const pid_t pid = startGame(refData, script, work.path(), reports.writeEnd());
        reports.closeWriteEnd();
        uint64_t first = 0;
        double firstAt = 0;
        for (uint64_t frame = 0; reports.next(frame); frames = frame) {
            if (first == 0) {
                first = frame;
                firstAt = secondsSince(started);
            }
        }
        pace.learn(firstAt, first, frames, secondsSince(started), true);
        ASSERT_EQ(waitExit(pid), 0);
    }
    ASSERT_GT(frames, 100u) << "the session reported too few frames";
    const std::set<std::string> saved = readTrace(work.file("trace.txt"));
    ASSERT_GT(saved.size(), 3u) << "the session saves too little to test";
    const std::string finalRecord = recordIn(refData);
    ASSERT_TRUE(saved.count(finalRecord));

    const std::string restartScript = work.file("restart.script");
    ASSERT_TRUE(eng::FileUtils::writeFile(restartScript, "frames 3\nquit\n"));
    std::mt19937 random(20261225);
    // A frame a little past the end now and then: the session ends on its own.
    std::uniform_int_distribution<uint64_t> frameOf(1, frames + frames / 20);
    std::uniform_real_distribution<double> part(0.0, 1.0);
    int killed = 0, ended = 0, beforeFirstSave = 0, restarts = 0, inStartup = 0;
    std::set<std::string> seen;
    for (int round = 0; round < rounds(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string data = work.file("kill-" + std::to_string(round));
        FrameReports reports;
        const auto started = Clock::now();
        pid_t pid = startGame(data, script, work.file("shots-" + std::to_string(round)), reports.writeEnd());
        reports.closeWriteEnd();
        if (round % 8 == 7) {
            // Every eighth kill in the start-up (the program loading, the
            // record opened, the launch's saves): at a part of the time this
            // machine takes to end the first frame.
            ++inStartup;
            std::this_thread::sleep_for(std::chrono::duration<double>(part(random) * pace.startup));
        } else {
            // Once the child has ended a frame drawn from the session, a
            // random part of a frame later: inside that frame's successor.
            const uint64_t target = frameOf(random);
            uint64_t frame = 0, first = 0;
            double firstAt = 0;
            while (frame < target && reports.next(frame)) {
                if (first == 0) {
                    first = frame;
                    firstAt = secondsSince(started);
                }
            }
            if (first != 0) pace.learn(firstAt, first, frame, secondsSince(started), false);
            std::this_thread::sleep_for(std::chrono::duration<double>(part(random) * pace.perFrame));
        }
        ::kill(pid, SIGKILL);
        const int status = waitExit(pid);
        killed += status == -SIGKILL;
        ended += status == 0;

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
        "[ kills    ] %d SIGKILLs over a %llu-frame session (%d in the start-up of about %.0f ms, then "
        "%.2f ms a frame), %d runs ended first; %zu saved states, %zu of them met; %d before the first save; "
        "%d restarts\n",
        killed, static_cast<unsigned long long>(frames), inStartup, pace.startup * 1000, pace.perFrame * 1000,
        ended, saved.size(), seen.size(), beforeFirstSave, restarts);
    EXPECT_GE(killed, rounds() * 9 / 10);
    // Kills spread over the session meet most of what it saves (kills that
    // bunch, say on reports that come late and in heaps, meet few).
    if (rounds() >= 100) {
        EXPECT_GE(seen.size() * 4, saved.size() * 3) << "the kills met too few saved states";
    }
}
