// The simulator against the game itself: with the game's seed, the first
// 10 000 spins of a one-thread visit on each machine are the spins a machine
// screen plays when the spin button is pressed each time the screen is idle:
// the same resting reels, wins, free spins and balance, spin for spin.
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

class Recorder : public sim::SpinObserver {
public:
    std::vector<Seen> spins;
    void onSpin(const rules::SpinPlay& spin, const rules::SteeringState&, const rules::PlayState& play,
                const rules::RecordFigures& record) override {
        Seen s{};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) s.rows[r][k] = spin.result.rows[r][static_cast<size_t>(k)];
        s.win = spin.tally.win;
        s.freeSpins = spin.tally.freeSpins;
        s.coins = record.coins;
        s.freeSpinsLeft = play.freeSpinsLeft;
        spins.push_back(s);
    }
};

class ThroughTheScreen : public play_test::PlaySceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(ThroughTheScreen, TheSimulatorsSpinsAreTheGamesSpins) {
    const int m = GetParam();
    // Short reel times: the outcome is fixed at the press, only the frames get fewer.
    app_->config->setspinTime1(0.05f);
    app_->config->setspinTime2(0.1f);
    app_->config->setspinTime3(0.15f);
    memory_->setCurrentCoinToday(sim::kVisitCoins);
    const long builtAt = static_cast<long>(eng::Clock::nowSeconds());  // the screen seeds with it
    TVRPlayScene* s = open(m);
    ASSERT_NE(s, nullptr);
    s->bestMaxPress(s->getBetMaxItem());  // the highest bet and lines, as the visit plays them

    std::vector<Seen> screen;
    screen.reserve(kSpins);
    for (int i = 0; i < kSpins; ++i) {
        ASSERT_TRUE(until([&] {
            if (auto* c = dialog<TVRCongrateLayer>()) c->okPress(nullptr);  // level-ups do not stop play
            return !s->isSpinning() && !s->isCountingUp() && !s->isJackpotShowing() &&
                   !s->isFreeSpinShowing() && s->getSpinItem()->isEnabled() && !dialog<TVRCongrateLayer>();
        })) << "spin "
            << i;
        const int settled = s->getSettledSpins();
        s->spinPress(s->getSpinItem());
        ASSERT_TRUE(until([&] { return s->getSettledSpins() > settled; })) << "spin " << i;
        Seen seen{};
        for (int r = 0; r < 3; ++r) {
            eng::Array* list = s->getReel(r)->getCollisionSpritesList();
            for (int k = 0; k < 3; ++k)
                seen.rows[r][k] = list->stringAtIndex(static_cast<size_t>(k))->intValue();
        }
        seen.win = s->getLastTally().win;
        seen.freeSpins = s->getLastTally().freeSpins;
        seen.freeSpinsLeft = s->getPlay().freeSpinsLeft;
        ASSERT_TRUE(until([&] { return !s->isCountingUp(); }));  // the win is on the balance
        seen.coins = memory_->getCurrentCoinToday();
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

INSTANTIATE_TEST_SUITE_P(Machines, ThroughTheScreen, ::testing::ValuesIn(rules_test::kMachines),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return rules_test::machineName(p.param);
                         });

}  // namespace
