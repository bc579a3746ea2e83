// A child process writes the record while the parent kills it with SIGKILL
// at random moments; after every kill a fresh open must find a state the
// child was in.
//  - Saving at every setter: the value of the last or the next-to-last setter
//    that completed, never an older one, never the default.
//  - Saving at frame ends, while the child plays spins frame by frame: the
//    record as it stood at the end of one frame, so every spin press and
//    every settlement is there whole or not at all.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "StoreTestSupport.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "store/TVRGameStates.h"

using namespace store_test;

namespace {

void useRecordIn(const std::string& dir) {
    GameDataMananger::resetForTesting();
    GameDataSettings s;
    s.dataDir = dir;
    GameDataMananger::configure(s);
}

// One kill per round. The child runs body(reportFd) and reports through the
// pipe; the parent lets it run, kills it with SIGKILL and reaps it.
// Odd rounds: once the child has reported (under way, whatever the speed of
// the build), a random delay up to lateMicros. Even rounds: anywhere from the
// fork on (opening the record, the first writes) to a little past the start-up
// time learnt so far.
class KillRounds {
public:
    explicit KillRounds(int lateMicros) : late_(0, lateMicros), seed_(std::random_device()()), rng_(seed_) {}
    unsigned seed() const { return seed_; }

    // Every report the child made, in order.
    template <class Report>
    std::vector<Report> run(int round, const std::function<void(int reportFd)>& body) {
        std::vector<Report> reports;
        int fds[2];
        if (::pipe(fds) != 0) return reports;
        const int64_t forkedAt = eng::Clock::nowMicros();
        pid_t child = ::fork();
        if (child < 0) return reports;
        if (child == 0) {
            ::close(fds[0]);
            eng::setLogSink([](const std::string&) {});
            body(fds[1]);
            ::_exit(0);
        }
        ::close(fds[1]);
        Report r;
        if (round % 2 == 1) {
            pollfd pfd{fds[0], POLLIN, 0};
            if (::poll(&pfd, 1, 5000) == 1 && readOne(fds[0], r)) reports.push_back(r);
            startupMicros_ = (startupMicros_ * 3 + (eng::Clock::nowMicros() - forkedAt)) / 4;
            // A slow machine (a sanitizer build, a loaded CI host) starts the
            // child slowly and saves slowly alike: stretch the late window by
            // the same factor, so late kills still come after saves.
            int64_t stretch = std::max<int64_t>(1, startupMicros_ / kNominalStartupMicros);
            ::usleep(static_cast<useconds_t>(late_(rng_) * stretch));
        } else {
            std::uniform_int_distribution<int64_t> early(0, startupMicros_ * 3 / 2);
            ::usleep(static_cast<useconds_t>(early(rng_)));
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        while (readOne(fds[0], r)) reports.push_back(r);
        ::close(fds[0]);
        return reports;
    }

private:
    template <class Report>
    static bool readOne(int fd, Report& r) {
        return ::read(fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    }

    std::uniform_int_distribution<int> late_;
    unsigned seed_ = 0;
    std::mt19937 rng_;
    static constexpr int64_t kNominalStartupMicros = 3000;
    int64_t startupMicros_ = kNominalStartupMicros;
};

// At most the four generations are left, and none was ever set aside (that
// would mean some open met a torn archive).
void expectTidyDataFolder(const std::string& dir) {
    size_t dataFiles = 0;
    for (const auto& n : filesIn(dir)) {
        dataFiles += n.rfind("GameData_", 0) == 0;
        EXPECT_NE(n.rfind(GameDataMananger::kSetAsidePrefix, 0), 0u) << n;
    }
    EXPECT_LE(dataFiles, 4u);
}

constexpr int kKills = 220;

void writeUntilKilled(const std::string& dir, int reportFd) {
    useRecordIn(dir);
    TVRGameStates states;
    int value = states.getCurrentCoinToday();
    for (int i = 0; i < 1000000; ++i) {
        states.setCurrentCoinToday(++value);
        // Reported only once the setter has returned.
        if (::write(reportFd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) break;
    }
}

int freshOpenCoins(const std::string& dir) {
    useRecordIn(dir);
    int coins = TVRGameStates().getCurrentCoinToday();
    GameDataMananger::resetForTesting();
    return coins;
}

}  // namespace

TEST_F(StoreFixture, SurvivesSigkillAtAnyMoment) {
    KillRounds rounds(4000);
    SCOPED_TRACE("seed " + std::to_string(rounds.seed()));
    int expected = freshOpenCoins(dir_.path());  // the default balance, before any write
    ASSERT_EQ(expected, TVRGameStates::kDefaultCurrentCoinToday);
    int roundsWithWrites = 0;
    for (int round = 0; round < kKills; ++round) {
        std::vector<int> reported =
            rounds.run<int>(round, [this](int fd) { writeUntilKilled(dir_.path(), fd); });
        if (!reported.empty()) {
            expected = reported.back();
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
    expectTidyDataFolder(dir_.path());
}

namespace {

// The bookkeeping of Classic spins at bet 3 on one line, as the machine
// screen does it: the press takes the stake, the settlement pays the win and
// books the statistics, the count-up then climbs the balance from the value
// before the win by one coin a frame, the rest after one second.
constexpr int kBet = 3;
constexpr int kStake = kBet;
constexpr int kReelFrames = 150;  // about 2.5 s of spinning reels
constexpr int kIdleFrames = 2;
constexpr float kFrameDt = 1.0f / 60;

// The win of spin k (1-based): one long count-up, one short, nothing, a few.
int winOf(int k) {
    static const int wins[4] = {90, 5, 0, 12};
    return wins[k % 4];
}
int winsUpTo(int n) {
    int sum = 0;
    for (int k = 1; k <= n; ++k) sum += winOf(k);
    return sum;
}
int settledBalance(int k) {
    return TVRGameStates::kDefaultCurrentCoinToday - kStake * k + winsUpTo(k);
}

// What the disk holds of the spins.
struct Book {
    int exp, income, award, playsToday, playsHistory, winLoseToday, winLoseHistory, coins, high;

    static Book read(const TVRGameStates& s) {
        return {s.getExp(),
                s.getClassicIncome(),
                s.getClassicAward(),
                s.getPlayCountToday(),
                s.getPlayCountHistory(),
                s.getCoinWinLoseToday(),
                s.getCoinWinLoseHistory(),
                s.getCurrentCoinToday(),
                s.getHeightScores()};
    }
    int pressed() const { return exp / kBet; }
    int settled() const { return playsHistory; }
    // Presses plus settlements: one up at each of them.
    int step() const { return pressed() + settled(); }

    // "" when these values are those of one frame end of the spin cycle.
    std::string fault() const {
        const int p = pressed(), n = settled();
        if (exp % kBet != 0) return "experience " + std::to_string(exp) + " is no whole number of presses";
        if (n != p && n != p - 1) return std::to_string(p) + " presses but " + std::to_string(n) + " settled";
        const int booked = kStake * p - winsUpTo(n);
        if (income != booked || award != TVRGameStates::kDefaultClassicAward + booked ||
            winLoseHistory != -booked || winLoseToday != -booked || playsToday != n) {
            return "press " + std::to_string(p) + ", settlement " + std::to_string(n) +
                   ": income, award counter and statistics are not of one moment";
        }
        int high = TVRGameStates::kDefaultHeightScores;
        for (int k = 1; k <= n; ++k) high = std::max(high, settledBalance(k));
        if (this->high != high) return "high score " + std::to_string(this->high);
        if (n == p - 1) {
            // Pressed, not settled: the stake is gone, the last count-up done.
            if (coins != settledBalance(n) - kStake)
                return "balance " + std::to_string(coins) + " after a press";
            return "";
        }
        const int settledCoins = settledBalance(n);
        const int before = settledCoins - (n > 0 ? winOf(n) : 0);
        if (coins != settledCoins && !(coins > before && coins < settledCoins))
            return "balance " + std::to_string(coins) + " is no step of the count-up to " +
                   std::to_string(settledCoins);
        return "";
    }
};

// The machine screen's part, on the director's frame tick; it takes up where
// the record left off (a press not settled yet is settled, a count-up goes on).
class SpinPlayer {
public:
    explicit SpinPlayer(TVRGameStates& s) : s_(s) {
        Book b = Book::read(s);
        if (b.settled() == b.pressed() - 1) {
            phaseFrames_ = 0;
            phase_ = Phase::Reels;
        } else if (b.settled() > 0 && b.coins < settledBalance(b.settled())) {
            win_ = winOf(b.settled());
            before_ = settledBalance(b.settled()) - win_;
            shown_ = b.coins - before_;
            phase_ = Phase::CountUp;
        }
    }

    void tick(float dt) {
        switch (phase_) {
            case Phase::Idle:
                if (++phaseFrames_ >= kIdleFrames) press();
                break;
            case Phase::Reels:
                if (++phaseFrames_ >= kReelFrames) settle();
                break;
            case Phase::CountUp:
                countUp(dt);
                break;
        }
        // The tick's last step keeps the high score.
        s_.setHeightScores(s_.getCurrentCoinToday());
    }

private:
    enum class Phase { Idle, Reels, CountUp };

    void press() {
        s_.setCoinWinLoseToday(s_.getCoinWinLoseToday() - kStake);
        s_.setCoinWinLoseHistory(s_.getCoinWinLoseHistory() - kStake);
        s_.setClassicIncome(s_.getClassicIncome() + kStake);
        s_.setClassicAward(s_.getClassicAward() + kStake);
        s_.setCurrentCoinToday(s_.getCurrentCoinToday() - kStake);
        s_.setExp(s_.getExp() + kBet);
        phase_ = Phase::Reels;
        phaseFrames_ = 0;
    }
    void settle() {
        const int k = s_.getExp() / kBet;
        const int win = winOf(k);
        s_.setPlayCountToday(s_.getPlayCountToday() + 1);
        s_.setCoinWinLoseToday(s_.getCoinWinLoseToday() + win);
        before_ = s_.getCurrentCoinToday();
        s_.setCurrentCoinToday(before_ + win);
        s_.setPlayCountHistory(s_.getPlayCountHistory() + 1);
        s_.setCoinWinLoseHistory(s_.getCoinWinLoseHistory() + win);
        s_.setHeightScores(s_.getCurrentCoinToday());
        s_.setClassicIncome(s_.getClassicIncome() - win);
        s_.setClassicAward(s_.getClassicAward() - win);
        win_ = win;
        shown_ = 0;
        elapsed_ = 0;
        phaseFrames_ = 0;
        phase_ = win > 0 ? Phase::CountUp : Phase::Idle;
    }
    void countUp(float dt) {
        if (shown_ >= win_) {
            phase_ = Phase::Idle;
            phaseFrames_ = 0;
            return;
        }
        elapsed_ += dt;
        shown_ = elapsed_ >= 1.0f ? win_ : shown_ + 1;
        s_.setCurrentCoinToday(before_ + shown_);
    }

    TVRGameStates& s_;
    Phase phase_ = Phase::Idle;
    int phaseFrames_ = 0;
    int win_ = 0, before_ = 0, shown_ = 0;
    float elapsed_ = 0;
};

// What the child tells the parent after a frame in which either changed.
struct Progress {
    int step;         // presses + settlements in memory
    int durableStep;  // the step of the last frame end whose save is complete
};

void playUntilKilled(const std::string& dir, int reportFd) {
    useRecordIn(dir);
    eng::Clock::setManualSeconds(1766000000);
    eng::Director& director = eng::Director::instance();
    director.resetForTests();
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    // As the application wires it: a save at each frame's end.
    GameDataMananger::setWriteTiming(GameDataMananger::WriteTiming::AtFrameEnd);
    director.addFrameEndHandler(
        [&director] { GameDataMananger::sharedGameDataMananger()->frameEnded(director.getDeltaTime()); });
    TVRGameStates states;
    SpinPlayer player(states);
    scene->schedule([&player](float dt) { player.tick(dt); }, 0, "tick");
    GameDataMananger* data = GameDataMananger::sharedGameDataMananger();
    Progress last{-1, -1};
    int durable = Book::read(states).step();
    for (int frame = 0; frame < 10000000; ++frame) {
        director.mainLoop(kFrameDt);
        const int step = Book::read(states).step();
        if (!data->hasPendingChanges()) durable = step;
        if (step != last.step || durable != last.durableStep) {
            last = {step, durable};
            if (::write(reportFd, &last, sizeof last) != static_cast<ssize_t>(sizeof last)) break;
        }
    }
}

Book freshOpenBook(const std::string& dir) {
    useRecordIn(dir);
    Book b = Book::read(TVRGameStates());
    GameDataMananger::resetForTesting();
    return b;
}

}  // namespace

TEST(SpinModel, FrameEndStatesPassTheCheckAndHalfBookedOnesDoNot) {
    Book fresh{0, 0, 1000, 0, 0, 0, 0, 500, 500};
    EXPECT_EQ(fresh.fault(), "");
    Book pressed{3, 3, 1003, 0, 0, -3, -3, 497, 500};
    EXPECT_EQ(pressed.fault(), "");
    Book stakeWithoutStatistics = pressed;
    stakeWithoutStatistics.winLoseHistory = 0;
    EXPECT_NE(stakeWithoutStatistics.fault(), "");
    Book countingUp{3, -2, 998, 1, 1, 2, 2, 499, 502};  // spin 1 wins 5; two coins counted so far
    EXPECT_EQ(countingUp.fault(), "");
    Book paidNotBooked = countingUp;
    paidNotBooked.playsToday = 0;
    EXPECT_NE(paidNotBooked.fault(), "");
}

TEST_F(StoreFixture, PlayIsSavedAtFrameEndsAndSurvivesSigkillAtAnyMoment) {
    constexpr int kPlayKills = 220;
    KillRounds rounds(40000);  // a spin takes a few milliseconds here, its saves synced to the disk
    SCOPED_TRACE("seed " + std::to_string(rounds.seed()));
    Progress known{0, 0};  // what the disk must at least hold, and what memory had reached
    int roundsWithSaves = 0;
    for (int round = 0; round < kPlayKills; ++round) {
        std::vector<Progress> reported =
            rounds.run<Progress>(round, [this](int fd) { playUntilKilled(dir_.path(), fd); });
        if (!reported.empty()) {
            roundsWithSaves += reported.back().durableStep > known.durableStep;
            known = reported.back();
        }
        Book found = freshOpenBook(dir_.path());
        ASSERT_EQ(found.fault(), "") << "round " << round;
        // Never older than the last save the child saw complete; at most the
        // one step it may have saved after its last report.
        ASSERT_GE(found.step(), known.durableStep) << "round " << round;
        ASSERT_LE(found.step(), known.step + 1) << "round " << round;
        known = {found.step(), found.step()};
    }
    EXPECT_GT(roundsWithSaves, kPlayKills / 4);
    expectTidyDataFolder(dir_.path());
}
