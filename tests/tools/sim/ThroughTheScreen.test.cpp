// The simulator against the game itself: with the game's seed, the first
// 10 000 spins of a one-thread visit on each machine are the spins a machine
// screen plays when the spin button is pressed each time the screen is idle:
// the same resting reels, wins, free spins and balance, spin for spin. And a
// run of ten visits is ten machine screens opened in turn an hour apart, the
// player leaving each through the back button.
#include <algorithm>
#include <vector>

#include "SimTestSupport.h"
#include "Visit.h"
#include "play/PlaySceneTestSupport.h"
#include "rules/BetRules.h"
#include "screens/dialogs/TVRCongrateLayer.h"

namespace {

constexpr int kSpins = 10000;

struct Seen {
    int rows[3][3];
    int win, freeSpins, coins, freeSpinsLeft;
    bool operator==(const Seen& o) const {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                if (rows[r][k] != o.rows[r][k]) return false;
        return win == o.win && freeSpins == o.freeSpins && coins == o.coins &&
               freeSpinsLeft == o.freeSpinsLeft;
    }
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << "rows";
    for (auto& r : s.rows) os << " " << r[0] << "/" << r[1] << "/" << r[2];
    return os << " win " << s.win << " free spins " << s.freeSpins << " coins " << s.coins << " owed "
              << s.freeSpinsLeft;
}

// coins: the balance after the spin, or (relative) what the spin changed it by.
class Recorder : public sim::SpinObserver {
public:
    explicit Recorder(bool relative = false) : relative_(relative) {}
    std::vector<Seen> spins;
    void onSpin(const rules::SpinPlay& spin, const rules::SteeringState&, const rules::PlayState& play,
                const rules::RecordFigures& record) override {
        Seen s{};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) s.rows[r][k] = spin.result.rows[r][static_cast<size_t>(k)];
        s.win = spin.tally.win;
        s.freeSpins = spin.tally.freeSpins;
        s.coins = relative_ ? spin.tally.win - (spin.press.paid ? spin.press.stake : 0) : record.coins;
        s.freeSpinsLeft = play.freeSpinsLeft;
        spins.push_back(s);
    }

private:
    bool relative_;
};

class ThroughTheScreen : public play_test::PlaySceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void shortReels() {
        // Short reel times: the outcome is fixed at the press, only the frames get fewer.
        app_->config->setspinTime1(0.05f);
        app_->config->setspinTime2(0.1f);
        app_->config->setspinTime3(0.15f);
    }
    // Presses spin once the screen is idle and reads what the spin left.
    // coinsBefore (when given) receives the balance before the press.
    // Frames until the screen is idle with no dialog up (a level-up's is closed:
    // level-ups do not stop play).
    bool ready(TVRPlayScene* s) {
        return until([&] {
            if (auto* c = dialog<TVRCongrateLayer>()) c->okPress(nullptr);
            return !s->isSpinning() && !s->isCountingUp() && !s->isJackpotShowing() &&
                   !s->isFreeSpinShowing() && s->getSpinItem()->isEnabled() && !dialog<TVRCongrateLayer>();
        });
    }
    ::testing::AssertionResult spinOnce(TVRPlayScene* s, Seen& seen, int* coinsBefore = nullptr) {
        if (!ready(s)) return ::testing::AssertionFailure() << "the spin button never became usable";
        if (coinsBefore) *coinsBefore = memory_->getCurrentCoinToday();
        const int settled = s->getSettledSpins();
        s->spinPress(s->getSpinItem());
        if (!until([&] { return s->getSettledSpins() > settled; }))
            return ::testing::AssertionFailure() << "the spin never settled";
        seen = Seen{};
        for (int r = 0; r < 3; ++r) {
            eng::Array* list = s->getReel(r)->getCollisionSpritesList();
            for (int k = 0; k < 3; ++k)
                seen.rows[r][k] = list->stringAtIndex(static_cast<size_t>(k))->intValue();
        }
        seen.win = s->getLastTally().win;
        seen.freeSpins = s->getLastTally().freeSpins;
        seen.freeSpinsLeft = s->getPlay().freeSpinsLeft;
        if (!until([&] { return !s->isCountingUp(); }))  // the win is on the balance
            return ::testing::AssertionFailure() << "the count-up never ended";
        seen.coins = memory_->getCurrentCoinToday();
        return ::testing::AssertionSuccess();
    }
};

TEST_P(ThroughTheScreen, TheSimulatorsSpinsAreTheGamesSpins) {
    const int m = GetParam();
    shortReels();
    memory_->setCurrentCoinToday(sim::kVisitCoins);
    const long builtAt = static_cast<long>(eng::Clock::nowSeconds());  // the screen seeds with it
    TVRPlayScene* s = open(m);
    ASSERT_NE(s, nullptr);
    s->bestMaxPress(s->getBetMaxItem());  // the highest bet and lines, as the visit plays them

    std::vector<Seen> screen;
    screen.reserve(kSpins);
    for (int i = 0; i < kSpins; ++i) {
        Seen seen;
        ASSERT_TRUE(spinOnce(s, seen)) << "spin " << i;
        screen.push_back(seen);
    }

    sim::VisitSpec v;
    v.machine = m;
    v.bet = rules::maxBetFor(m);
    v.lines = rules::maxLinesFor(m);
    v.spins = kSpins;
    v.seed = builtAt;
    Recorder simulated;
    sim::RunStats stats;
    sim::playVisit(sim_test::machines(), v, stats, nullptr, &simulated);
    ASSERT_EQ(simulated.spins.size(), screen.size());
    for (size_t i = 0; i < screen.size(); ++i) ASSERT_EQ(screen[i], simulated.spins[i]) << "spin " << i;
    EXPECT_GT(stats.freeSpinSpins, 0);
    EXPECT_GT(stats.forced, 0);
}

// Ten visits of a thousand spins: each a machine screen built an hour after
// the last (it seeds from its clock), left through the back button once idle;
// the income, the bet and lines and any free spins owed carry over through the
// record and the screen's restore point, the award rung starts again. The
// selection screen in between may pay its hourly bonus, so the balance is
// compared by what each spin changed.
TEST_P(ThroughTheScreen, VisitsAreMachineScreensOpenedInTurn) {
    const int m = GetParam();
    constexpr int kVisits = 10;
    constexpr int kVisitSpins = kSpins / kVisits;
    shortReels();
    memory_->setCurrentCoinToday(sim::kVisitCoins);
    sim::VisitSpec spec;
    spec.machine = m;
    spec.bet = rules::maxBetFor(m);
    spec.lines = rules::maxLinesFor(m);
    spec.spins = kSpins;
    spec.visitSpins = kVisitSpins;
    // The first clock from now on whose run leaves a visit with free spins
    // owed, so that their carrying over is played too.
    auto simulate = [&](long firstBuilt, Recorder& into) {
        spec.seed = firstBuilt;
        sim::RunStats stats;
        sim::playVisit(sim_test::machines(), spec, stats, nullptr, &into);
        return stats;
    };
    long firstBuilt = static_cast<long>(eng::Clock::nowSeconds());
    for (int tries = 0;; ++tries, ++firstBuilt) {
        ASSERT_LT(tries, 5000) << "no run with free spins owed at a visit's end";
        Recorder probe;
        simulate(firstBuilt, probe);
        bool owed = false;
        for (int v = 0; v + 1 < kVisits; ++v)
            owed |= probe.spins[(v + 1) * kVisitSpins - 1].freeSpinsLeft > 0;
        if (owed) break;
    }
    std::vector<Seen> screen;
    screen.reserve(kSpins);
    int carriedFreeSpins = 0;
    for (int v = 0; v < kVisits; ++v) {
        eng::Clock::setManualSeconds(firstBuilt + sim::kVisitGap * v);
        TVRPlayScene* s = open(m);
        ASSERT_NE(s, nullptr) << "visit " << v;
        ASSERT_EQ(s->getSteering().awardIndex, 1) << "visit " << v << " starts on the stored rung";
        if (v == 0) s->bestMaxPress(s->getBetMaxItem());
        ASSERT_EQ(s->getPlay().betPerLine, rules::maxBetFor(m)) << "visit " << v;
        ASSERT_EQ(s->getPlay().lineCount, rules::maxLinesFor(m)) << "visit " << v;
        for (int i = 0; i < kVisitSpins; ++i) {
            Seen seen;
            int before = 0;
            ASSERT_TRUE(spinOnce(s, seen, &before)) << "visit " << v << " spin " << i;
            seen.coins -= before;
            screen.push_back(seen);
        }
        carriedFreeSpins += s->getPlay().freeSpinsLeft > 0 ? 1 : 0;
        ASSERT_TRUE(ready(s));
        s->backPress(s->getBackItem());
        ASSERT_TRUE(until([&] {
            return running() && !running()->getChildren().empty() &&
                   !dynamic_cast<TVRPlayScene*>(running()->getChildren()[0]);
        })) << "visit "
            << v << " never reached the selection screen";
    }

    Recorder simulated(true);
    simulate(firstBuilt, simulated);
    ASSERT_EQ(simulated.spins.size(), screen.size());
    for (size_t i = 0; i < screen.size(); ++i)
        ASSERT_EQ(screen[i], simulated.spins[i])
            << "visit " << i / kVisitSpins << " spin " << i % kVisitSpins;
    EXPECT_GT(carriedFreeSpins, 0);
    // The visits are not one endless visit: each new screen's seed counts.
    spec.visitSpins = 0;
    Recorder endless(true);
    simulate(firstBuilt, endless);
    EXPECT_FALSE(
        std::equal(endless.spins.begin() + kVisitSpins, endless.spins.end(), screen.begin() + kVisitSpins));
}

INSTANTIATE_TEST_SUITE_P(Machines, ThroughTheScreen, ::testing::ValuesIn(rules_test::kMachines),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return rules_test::machineName(p.param);
                         });

}  // namespace
