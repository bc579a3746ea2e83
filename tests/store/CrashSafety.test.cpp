// A child process keeps writing the coin balance while the parent kills it
// with SIGKILL at random moments. After every kill a fresh open must find the
// value of the last or the next-to-last setter that completed: never an older
// one, never the default.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>

#include "StoreTestSupport.h"
#include "engine/Clock.h"
#include "store/TVRGameStates.h"

using namespace store_test;

namespace {

constexpr int kKills = 220;

[[noreturn]] void writeUntilKilled(const std::string& dir, int reportFd) {
    eng::setLogSink([](const std::string&) {});
    GameDataMananger::resetForTesting();
    GameDataSettings s;
    s.dataDir = dir;
    GameDataMananger::configure(s);
    TVRGameStates states;
    int value = states.getCurrentCoinToday();
    for (int i = 0; i < 1000000; ++i) {
        states.setCurrentCoinToday(++value);
        // Reported only once the setter has returned.
        if (::write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
    }
    ::_exit(0);
}

// Every value the child reported, in order; -1 when it reported none.
int lastReported(int fd) {
    int last = -1;
    int v = 0;
    ssize_t n;
    while ((n = ::read(fd, &v, sizeof v)) == static_cast<ssize_t>(sizeof v)) last = v;
    return last;
}

int freshOpenCoins(const std::string& dir) {
    GameDataMananger::resetForTesting();
    GameDataSettings s;
    s.dataDir = dir;
    GameDataMananger::configure(s);
    int coins = TVRGameStates().getCurrentCoinToday();
    GameDataMananger::resetForTesting();
    return coins;
}

}  // namespace

TEST_F(StoreFixture, SurvivesSigkillAtAnyMoment) {
    std::random_device seedSource;
    const unsigned seed = seedSource();
    std::mt19937 rng(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::uniform_int_distribution<int> delayMicros(0, 4000);

    int expected = freshOpenCoins(dir_.path());  // the default balance, before any write
    ASSERT_EQ(expected, TVRGameStates::kDefaultCurrentCoinToday);
    int roundsWithWrites = 0;
    int64_t startupMicros = 3000;  // fork to first completed setter, learnt as we go
    for (int round = 0; round < kKills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int64_t forkedAt = eng::Clock::nowMicros();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            writeUntilKilled(dir_.path(), fds[1]);
        }
        ::close(fds[1]);
        int reported = -1;
        if (round % 2 == 1) {
            // Odd rounds: once writing is under way, whatever the speed of the build.
            if (::read(fds[0], &reported, sizeof reported) != static_cast<ssize_t>(sizeof reported))
                reported = -1;
            startupMicros = (startupMicros * 3 + (eng::Clock::nowMicros() - forkedAt)) / 4;
            ::usleep(static_cast<useconds_t>(delayMicros(rng)));
        } else {
            // Even rounds: anywhere from the fork (opening, the first write) to
            // a little past the first write.
            std::uniform_int_distribution<int64_t> early(0, startupMicros * 3 / 2);
            ::usleep(static_cast<useconds_t>(early(rng)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int later = lastReported(fds[0]);
        if (later >= 0) reported = later;
        ::close(fds[0]);
        if (reported >= 0) {
            expected = reported;
            ++roundsWithWrites;
        }

        int found = freshOpenCoins(dir_.path());
        // expected: the last setter the child saw return. expected + 1: the
        // next one had put its file in place when the kill came.
        ASSERT_TRUE(found == expected || found == expected + 1)
            << "round " << round << ": found " << found << ", last completed setter wrote " << expected;
        expected = found;
    }
    // Some early kills must land after writing began, or they add nothing to
    // the late ones.
    EXPECT_GT(roundsWithWrites, kKills / 2 + kKills / 10);
    size_t dataFiles = 0;
    for (const auto& n : filesIn(dir_.path())) {
        dataFiles += n.rfind("GameData_", 0) == 0;
        // A file set aside would mean some open met a torn archive.
        EXPECT_NE(n.rfind(GameDataMananger::kSetAsidePrefix, 0), 0u) << n;
    }
    EXPECT_LE(dataFiles, 4u);
}
