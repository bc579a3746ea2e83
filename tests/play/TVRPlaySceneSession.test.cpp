// A seeded session of 1000 spins on each machine: what the screen shows and
// records, spin for spin, equals the pure rule core's prediction from the
// same seed (the screen seeds the generator with the clock when built).
#include <cstdlib>
#include <vector>

#include "PlaySceneTestSupport.h"
#include "play/TVRMachineRecord.h"
#include "rules/BetRules.h"
#include "rules/SpinPlay.h"
#include "screens/dialogs/TVRCongrateLayer.h"

namespace {

using play_test::kNow;

// Number of spins per machine. Both loops and both time lists run over this count, so index i
// names the same spin on either side.
constexpr int kSpins = 1000;

// One spin as it is compared: the 3 by 3 grid, the tally, the stake, the record figures once the
// effects have ended, and the free spins still owed. The first index of rows is the reel, the
// second the place in that reel's list. A field added here has to be added to the comparison and
// the printout too, and be set on both sides, or a difference in it goes unnoticed.
struct Seen {
    int rows[3][3];
    int win, freeSpins;
    bool jackpot;
    int bet, lines;
    int coins, exp, level, income, award;
    int playCountToday, coinWinLoseToday, freeSpinToday, jackpotToday;
    int playCountHistory, coinWinLoseHistory, freeSpinHistory, jackpotHistory, heightScores;
    int freeSpinsLeft;
    bool inFreeSpins;

    // Exact equality over the grid and each figure, without tolerance. ASSERT_EQ uses it to match
    // a screen spin with its prediction.
    bool operator==(const Seen& o) const {
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                if (rows[r][k] != o.rows[r][k]) return false;
        return win == o.win && freeSpins == o.freeSpins && jackpot == o.jackpot && bet == o.bet &&
               lines == o.lines && coins == o.coins && exp == o.exp && level == o.level &&
               income == o.income && award == o.award && playCountToday == o.playCountToday &&
               coinWinLoseToday == o.coinWinLoseToday && freeSpinToday == o.freeSpinToday &&
               jackpotToday == o.jackpotToday && playCountHistory == o.playCountHistory &&
               coinWinLoseHistory == o.coinWinLoseHistory && freeSpinHistory == o.freeSpinHistory &&
               jackpotHistory == o.jackpotHistory && heightScores == o.heightScores &&
               freeSpinsLeft == o.freeSpinsLeft && inFreeSpins == o.inFreeSpins;
    }
};

// Lets a failed ASSERT_EQ print both spins as readable text instead of raw bytes. The two flags
// show up as a word only when set.
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    os << "rows";
    for (auto& r : s.rows) os << " " << r[0] << "/" << r[1] << "/" << r[2];
    return os << " win " << s.win << " fs " << s.freeSpins << (s.jackpot ? " jackpot" : "") << " bet "
              << s.bet << "x" << s.lines << " coins " << s.coins << " exp " << s.exp << " level " << s.level
              << " income " << s.income << " award " << s.award << " today " << s.playCountToday << "/"
              << s.coinWinLoseToday << "/" << s.freeSpinToday << "/" << s.jackpotToday << " history "
              << s.playCountHistory << "/" << s.coinWinLoseHistory << "/" << s.freeSpinHistory << "/"
              << s.jackpotHistory << " high " << s.heightScores << " owed " << s.freeSpinsLeft
              << (s.inFreeSpins ? " free" : "");
}

// What the player does before spin i (the same on both sides): now and then
// a bet step or a line step when those buttons would take a press.
enum class Choice { None, Bet, Line, Max };
// Depends on i alone, so the screen loop and the prediction loop get the same choice without
// sharing any state. The order of the tests settles overlaps: i = 190 fits both the line rule (190
// % 37 = 5) and the bet rule (190 % 11 = 3) and gives Line, while i = 498 fits the max rule (498 %
// 97 = 13) and the bet rule and gives Max.
Choice choiceFor(int i) {
    if (i % 97 == 13) return Choice::Max;
    if (i % 37 == 5) return Choice::Line;
    if (i % 11 == 3) return Choice::Bet;
    return Choice::None;
}

// Used for the screen's figures and for the predicted ones, so both sides map the record to Seen
// in the same way. dayStart is not copied: a wrong day start is noticed only through the figures
// that depend on it.
void fill(Seen& s, const rules::RecordFigures& r) {
    s.coins = r.coins;
    s.exp = r.exp;
    s.level = r.level;
    s.income = r.income;
    s.award = r.awardCount;
    s.playCountToday = r.playCountToday;
    s.coinWinLoseToday = r.coinWinLoseToday;
    s.freeSpinToday = r.freeSpinToday;
    s.jackpotToday = r.jackpotToday;
    s.playCountHistory = r.playCountHistory;
    s.coinWinLoseHistory = r.coinWinLoseHistory;
    s.freeSpinHistory = r.freeSpinHistory;
    s.jackpotHistory = r.jackpotHistory;
    s.heightScores = r.heightScores;
}

class Session : public play_test::PlaySceneFixture, public ::testing::WithParamInterface<int> {
protected:
    // The record's values a spin touches, for machine m.
    rules::RecordFigures figures(int m) {
        // Income and award count are kept per machine, so they are read through the member
        // pointers in that machine's record entry. The other figures are shared by the machines.
        const TVRMachineRecord& own = machineRecord(m);
        rules::RecordFigures r;
        r.coins = memory_->getCurrentCoinToday();
        r.exp = memory_->getExp();
        r.level = memory_->getLevel();
        r.income = (memory_->*own.getIncome)();
        r.awardCount = (memory_->*own.getAward)();
        r.playCountToday = memory_->getPlayCountToday();
        r.coinWinLoseToday = memory_->getCoinWinLoseToday();
        r.freeSpinToday = memory_->getFreeSpinToday();
        r.jackpotToday = memory_->getJackpotToday();
        r.playCountHistory = memory_->getPlayCountHistory();
        r.coinWinLoseHistory = memory_->getCoinWinLoseHistory();
        r.freeSpinHistory = memory_->getFreeSpinHistory();
        r.jackpotHistory = memory_->getJackpotHistory();
        r.heightScores = memory_->getHeightScores();
        r.dayStart = memory_->getcurPlayTime();
        return r;
    }
};

// Plays the whole session on the screen first, noting what each spin showed and when it was
// pressed and settled, then replays it through the rule core and compares. The two halves cannot
// be interleaved: srand48 seeds one generator for the whole process, and draws from both sides
// would mix.
TEST_P(Session, ScreenEqualsThePureCoreSpinForSpin) {
    const int m = GetParam();
    // Short spins: the outcome is fixed at the press, only the frames get fewer.
    app_->config->setspinTime1(0.05f);
    app_->config->setspinTime2(0.1f);
    app_->config->setspinTime3(0.15f);
    memory_->setCurrentCoinToday(200000);
    memory_->setExp(900);
    // Puts the end of the 86400 second day 200 seconds after kNow, so the daily figures turn over
    // in the middle of the session.
    memory_->setcurPlayTime(static_cast<int>(kNow - 86400 + 200));
    // Taken before the screen opens, as the prediction's starting point. Only the high score is
    // read again afterwards.
    rules::RecordFigures start = figures(m);
    eng::Director::instance().setClockFollowsFrames(true);  // the day ends during the session
    // Read directly before the screen is built, because the prediction must be seeded with the
    // same second. Running frames between this line and open could move the clock on and give
    // another sequence.
    const int64_t builtAt = eng::Clock::nowSeconds();
    TVRPlayScene* s = open(m);
    ASSERT_NE(s, nullptr);
    start.heightScores = memory_->getHeightScores();  // the tick keeps it at the balance

    std::vector<Seen> screen;
    std::vector<int64_t> pressedAt, settledAt;
    for (int i = 0; i < kSpins; ++i) {
        // Idle, the congratulation of a level-up closed.
        ASSERT_TRUE(until([&] {
            // The condition also acts: it closes a congratulation as soon as it finds one, since
            // the wait could not end while that dialog is open.
            if (auto* c = dialog<TVRCongrateLayer>()) c->okPress(nullptr);
            return !s->isSpinning() && !s->isCountingUp() && !s->isJackpotShowing() &&
                   !s->isFreeSpinShowing() && s->getSpinItem()->isEnabled() && !dialog<TVRCongrateLayer>();
        })) << "spin "
            << i;
        // Buttons are pressed only when enabled, as a player could. A choice that falls in a spin
        // where its button is closed is dropped, not postponed, and the prediction has to drop it
        // as well.
        switch (choiceFor(i)) {
            case Choice::Bet:
                if (s->getCoinItem()->isEnabled()) s->coinPress(s->getCoinItem());
                break;
            case Choice::Line:
                if (rules::hasLineButton(m) && s->getLineItem()->isEnabled()) s->linePress(s->getLineItem());
                break;
            case Choice::Max:
                if (s->getBetMaxItem()->isEnabled()) s->bestMaxPress(s->getBetMaxItem());
                break;
            case Choice::None:
                break;
        }
        // Read before the press, so the wait below sees this spin's settling even if it comes at
        // once.
        const int settled = s->getSettledSpins();
        pressedAt.push_back(eng::Clock::nowSeconds());
        s->spinPress(s->getSpinItem());
        ASSERT_TRUE(until([&] { return s->getSettledSpins() > settled; })) << "spin " << i;
        settledAt.push_back(eng::Clock::nowSeconds());
        Seen seen{};
        for (int r = 0; r < 3; ++r) {
            eng::Array* list = s->getReel(r)->getCollisionSpritesList();
            for (int k = 0; k < 3; ++k)
                seen.rows[r][k] = list->stringAtIndex(static_cast<size_t>(k))->intValue();
        }
        // Tally and stake are read as soon as the spin settles, the record figures only after the
        // effects and one more frame.
        seen.win = s->getLastTally().win;
        seen.freeSpins = s->getLastTally().freeSpins;
        seen.jackpot = s->getLastTally().jackpotFlag;
        seen.bet = s->getPlay().betPerLine;
        seen.lines = s->getPlay().lineCount;
        // Let the effects end and the level check run before reading the rest.
        ASSERT_TRUE(
            until([&] { return !s->isCountingUp() && !s->isJackpotShowing() && !s->isFreeSpinShowing(); }));
        frames(1);
        const rules::RecordFigures r = figures(m);
        fill(seen, r);
        seen.freeSpinsLeft = s->getPlay().freeSpinsLeft;
        seen.inFreeSpins = s->getPlay().inFreeSpins;
        screen.push_back(seen);
    }

    // The prediction: the same seed, the same choices, the pure composition.
    srand48(static_cast<long>(builtAt));
    rules::SpinCore core(m, *app_->config->tableForLevel(m), rules::ladderFromConfig(*app_->config, m));
    const TVRConfig& c = *app_->config;
    const rules::LevelThresholds thresholds = rules::levelThresholdsOf(c);
    // Steering, play state and record live outside the loop because each spin builds on what the
    // last one left in them.
    rules::SteeringState steering;
    steering.machine = m;
    rules::PlayState play;
    play.machine = m;
    rules::RecordFigures rec = start;
    int wins = 0, freeSpinAwards = 0;
    for (int i = 0; i < kSpins; ++i) {
        // Stake changes are closed while free spins are owed: in free spins with 2 left this is
        // false, with 0 left it is true again.
        const bool betsOpen = !(play.inFreeSpins && play.freeSpinsLeft > 0);
        const rules::ButtonStates b = rules::buttonStates(m, play.inFreeSpins, play.freeSpinsLeft, false,
                                                          rec.coins, play.betPerLine, play.lineCount);
        switch (choiceFor(i)) {
            case Choice::Bet:
                if (betsOpen && b.coin) play.betPerLine = rules::nextBet(m, play.betPerLine);
                break;
            case Choice::Line:
                if (betsOpen && b.line) play.lineCount = rules::nextLineCount(m, play.lineCount);
                break;
            case Choice::Max:
                if (betsOpen && b.betMax) {
                    play.betPerLine = rules::maxBetFor(m);
                    play.lineCount = rules::maxLinesFor(m);
                }
                break;
            case Choice::None:
                break;
        }
        rules::SpinPlay out;
        // Gets the times noted on the screen instead of reading the clock, so the day turns over
        // at the same spin in both halves.
        rules::playOneSpin(core, steering, play, rec, pressedAt[static_cast<size_t>(i)],
                           settledAt[static_cast<size_t>(i)], thresholds, out);
        Seen want{};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k) want.rows[r][k] = out.result.rows[r][static_cast<size_t>(k)];
        want.win = out.tally.win;
        want.freeSpins = out.tally.freeSpins;
        want.jackpot = out.tally.jackpotFlag;
        want.bet = play.betPerLine;
        want.lines = play.lineCount;
        fill(want, rec);
        want.freeSpinsLeft = play.freeSpinsLeft;
        want.inFreeSpins = play.inFreeSpins;
        // Stops at the first difference. Later spins carry the state on, so they would mostly
        // repeat the same error.
        ASSERT_EQ(screen[static_cast<size_t>(i)], want) << "spin " << i;
        wins += out.tally.win > 0;
        freeSpinAwards += out.tally.freeSpinFlag;
    }
    // These last checks keep the comparison from passing on a dull session: one that never reached
    // the new day, never won or never awarded free spins would leave those rules untried.
    EXPECT_GT(pressedAt.back() - builtAt, 200) << "the session outlasts the statistics day";
    EXPECT_GT(wins, 0);
    EXPECT_GT(freeSpinAwards, 0);
}

INSTANTIATE_TEST_SUITE_P(Machines, Session, ::testing::ValuesIn(rules_test::kMachines),
                         [](const ::testing::TestParamInfo<int>& p) {
                             // Names each case after its machine, so a failure report tells which
                             // one differs.
                             return rules_test::machineName(p.param);
                         });

}  // namespace
