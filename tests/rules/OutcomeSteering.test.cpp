/*
 * Checks how steerSpin picks three reel stops from a machine's award ladder and the income so far,
 * and how the spin moves awardIndex and income. Where draws matter, a test records the raw values
 * of a seed on a Tape, runs one spin and works out the expected stops from the same values. The
 * order of draws is therefore part of the contract: 0 to 2 are elements, 3 to 5 rows, 6 the roll
 * and 7 onward the forced choice. The lrand48 state is shared by the process, so nothing else may
 * draw between making the tape and the spin.
 */
#include "rules/OutcomeSteering.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#include "TestSupport.h"
#include "rules/TVRConfig.h"

using rules::SteeringState;

namespace {

// The generator's next raw values for a seed; the generator is then re-seeded
// so the code under test draws the same values.
class Tape {
public:
    // The tests read draws up to index 8, so sixteen values leave room for consumed() to find the
    // one that follows.
    explicit Tape(long seed, int count = 16) {
        ::srand48(seed);
        for (int i = 0; i < count; ++i) raw_.push_back(::lrand48());
        ::srand48(seed);
    }
    // Draw i as getRandomNumber(low, high) reads it.
    int at(size_t i, int low, int high) const { return static_cast<int>(low + raw_[i] % (high - low)); }
    // How many draws the code under test made, judged by the next value.
    size_t consumed() const {
        // Finding the position costs a draw, so call this once per spin, after it. If the spin
        // made six draws, the next value equals raw_[6] and the answer is 6. A value that is not
        // on the tape gives the tape's full length.
        long next = ::lrand48();
        for (size_t i = 0; i < raw_.size(); ++i)
            if (raw_[i] == next) return i;
        return raw_.size();
    }

private:
    std::vector<long> raw_;
};

SteeringState stateFor(int machine, int awardIndex, int income, int bet = 1, int lines = 1) {
    SteeringState s;
    s.machine = machine;
    s.awardIndex = awardIndex;
    s.income = income;
    s.betPerLine = bet;
    s.lineCount = lines;
    return s;
}

// All three elements are drawn before the rows, not reel by reel. The upper bound is exclusive, so
// a base row is 1 or 2, never 3. With range 12, a raw 25 gives element 1 (25 % 12), and as a row
// it gives 2 (1 + 25 % 2).
void expectBaseDraw(const SteeringState& s, const Tape& t, int range) {
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(s.stopElem[r], t.at(r, 0, range));
        EXPECT_EQ(s.stopRow[r], t.at(3 + r, 1, 3));
    }
}

void expectStops(const SteeringState& s, std::array<int, 3> elems, std::array<int, 3> rows) {
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((std::array<int, 3>{s.stopElem[0], s.stopElem[1], s.stopElem[2]}), elems);
    EXPECT_EQ((std::array<int, 3>{s.stopRow[0], s.stopRow[1], s.stopRow[2]}), rows);
}

const int kMachines[] = {LEVEL_CLASSIC, LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES};

}  // namespace

TEST(OutcomeSteering, BelowRungOneEverySpinIsThePlainBaseDraw) {
    for (int machine : kMachines) {
        auto ladder = rules::defaultLadder(machine);
        for (long seed = 1; seed <= 300; ++seed) {
            // The income is one below the first threshold, while the bet is the highest and five
            // lines are played, so a large stake alone must not cause a roll. Six draws means that
            // the roll was not even made.
            SteeringState s = stateFor(machine, 1, ladder.thresholds[0] - 1, rules::topRungBet(machine), 5);
            Tape tape(seed);
            ASSERT_TRUE(rules::steerSpin(s, ladder));
            EXPECT_EQ(tape.consumed(), 6u);
            expectBaseDraw(s, tape, rules::drawnStripRange(machine));
            EXPECT_EQ(s.awardIndex, 1);
            EXPECT_FALSE(s.forced);
            EXPECT_FALSE(s.incomeChanged);
        }
    }
}

// At income 150, rungs 1 and 2 are reached and rung 3 is not. A reached rung rolls once: a low
// roll forces a combination and keeps the rung, while a higher one leaves the base draw standing
// and climbs one rung.
TEST(OutcomeSteering, ClassicClimbsFromRungOneAndStopsBelowRungThree) {
    auto ladder = rules::defaultLadder(LEVEL_CLASSIC);
    int forcedOne = 0, forcedTwo = 0;
    for (long seed = 1; seed <= 400; ++seed) {
        for (int rung : {1, 2, 3}) {
            SteeringState s = stateFor(LEVEL_CLASSIC, rung, 150);
            Tape tape(seed);
            rules::steerSpin(s, ladder);
            if (rung == 3) {  // income 150 is below rung 3's 200: no roll at all
                EXPECT_EQ(tape.consumed(), 6u);
                EXPECT_EQ(s.awardIndex, 3);
                continue;
            }
            // The roll runs from 1 to 100. On rung 1 a 5 still forces and a 6 climbs to rung 2; on
            // rung 2 the last forcing roll is 10.
            int roll = tape.at(6, 1, 101);
            if (roll > (rung == 1 ? 5 : 10)) {
                expectBaseDraw(s, tape, 12);
                EXPECT_EQ(s.awardIndex, rung + 1);
                EXPECT_EQ(tape.consumed(), 7u);
                continue;
            }
            EXPECT_EQ(s.awardIndex, rung);
            EXPECT_TRUE(s.forced);
            if (rung == 1) {
                ++forcedOne;
                // Rung 1 changes a single reel, to element 10 on row 2, and the other two keep
                // their base draw. Draw 7 gives 1 to 3, so a 3 means reel index 2.
                int reel = tape.at(7, 1, 4) - 1;
                for (int r = 0; r < 3; ++r) {
                    EXPECT_EQ(s.stopElem[r], r == reel ? 10 : tape.at(r, 0, 12));
                    EXPECT_EQ(s.stopRow[r], r == reel ? 2 : tape.at(3 + r, 1, 3));
                }
            } else {
                ++forcedTwo;
                // Rung 2 puts elements 1 to 3 on row 2 of every reel but must not make three
                // alike. The first two are draws 7 and 8 as they come; the third is held only to
                // the range and to that rule.
                EXPECT_FALSE(s.stopElem[0] == s.stopElem[1] && s.stopElem[1] == s.stopElem[2]);
                for (int r = 0; r < 3; ++r) {
                    EXPECT_GE(s.stopElem[r], 1);
                    EXPECT_LE(s.stopElem[r], 3);
                    EXPECT_EQ(s.stopRow[r], 2);
                }
                EXPECT_EQ(s.stopElem[0], tape.at(7, 1, 4));
                EXPECT_EQ(s.stopElem[1], tape.at(8, 1, 4));
            }
            EXPECT_FALSE(s.incomeChanged);
        }
    }
    // Over 400 seeds, 5 % and 10 % would give about 20 and 40 forced spins. The floors sit well
    // below that: they show that both branches ran, not that the rates are exact.
    EXPECT_GT(forcedOne, 5);
    EXPECT_GT(forcedTwo, 15);
}

TEST(OutcomeSteering, TopRungsActOnlyAtTheMaximumBet) {
    struct Case {
        int machine, bet;
        std::array<int, 3> elems;
        int income;
    };
    const Case cases[] = {{LEVEL_CLASSIC, 3, {4, 4, 4}, 500}, {LEVEL_FRUIT, 5, {3, 3, 3}, 1200}};
    for (const Case& c : cases) {
        auto ladder = rules::defaultLadder(c.machine);
        // Rungs count from 1 and thresholds from 0, hence top - 1. The income lies 100 above the
        // top threshold, so only the bet can hold the rung back.
        const int top = ladder.rungs, high = ladder.thresholds[top - 1] + 100;
        for (int bet = 1; bet < c.bet; ++bet) {
            SteeringState s = stateFor(c.machine, top, high, bet);
            Tape tape(7);
            rules::steerSpin(s, ladder);
            EXPECT_EQ(tape.consumed(), 6u) << "bet " << bet;
            EXPECT_EQ(s.income, high);
            EXPECT_FALSE(s.incomeChanged);
            EXPECT_EQ(s.awardIndex, top);
        }
        SteeringState s = stateFor(c.machine, top, high, c.bet);
        Tape tape(7);
        rules::steerSpin(s, ladder);
        EXPECT_EQ(tape.consumed(), 7u);
        expectStops(s, c.elems, {2, 2, 2});
        EXPECT_EQ(s.income, c.income);
        EXPECT_TRUE(s.incomeChanged);
        EXPECT_EQ(s.awardIndex, top);
    }
}

// Draw 7 picks 1 to 3: pick 1 means row 1, picks 2 and 3 both mean row 2. The outer reels show
// element 4 for every seed, so the roll in draw 6 does not decide anything on this rung.
TEST(OutcomeSteering, AnimalTopRungChecksTheDrawnLineIsPlayed) {
    auto ladder = rules::defaultLadder(LEVEL_ANIMAL);
    int seen[4] = {};
    for (long seed = 1; seed <= 60; ++seed) {
        for (int lines = 1; lines <= 3; ++lines) {
            SteeringState s = stateFor(LEVEL_ANIMAL, 7, 5200, 10, lines);
            Tape tape(seed);
            rules::steerSpin(s, ladder);
            int pick = tape.at(7, 1, 4);
            ++seen[pick];
            EXPECT_EQ(s.stopElem[0], 4);
            EXPECT_EQ(s.stopElem[2], 4);
            // Pick 1 takes effect with exactly two lines played. With one or three lines the
            // income stays at 5200 and the rows stay as drawn.
            if (pick == 1 && lines != 2) {
                EXPECT_EQ(s.income, 5200);
                for (int r = 0; r < 3; ++r) EXPECT_EQ(s.stopRow[r], tape.at(3 + r, 1, 3));
            } else if (pick == 1) {
                EXPECT_EQ(s.income, 2200);
                expectStops(s, {4, 4, 4}, {1, 1, 1});
            } else {
                EXPECT_EQ(s.income, 2000);
                expectStops(s, {4, 4, 4}, {2, 2, 2});
            }
        }
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2] + seen[3], 0);
}

TEST(OutcomeSteering, PiratesTopRungChecksTheDrawnLineIsPlayed) {
    auto ladder = rules::defaultLadder(LEVEL_PIRATES);
    struct Pick {
        int needsLines;  // lines that must be played (pick 5: exactly 5)
        int income;
        std::array<int, 3> rows;
    };
    // Entry 0 is a filler, because the pick runs from 1 to 5. Pick 4 with three lines played falls
    // short of its four, so income stays 30000 and the drawn rows stand; with four lines the rows
    // become 1, 2, 3 and the income 5000.
    const Pick picks[6] = {{},
                           {2, 5300, {1, 1, 1}},
                           {1, 5000, {2, 2, 2}},
                           {3, 5150, {3, 3, 3}},
                           {4, 5000, {1, 2, 3}},
                           {5, 5000, {3, 2, 1}}};
    for (long seed = 1; seed <= 60; ++seed) {
        for (int lines = 1; lines <= 5; ++lines) {
            SteeringState s = stateFor(LEVEL_PIRATES, 7, 30000, 15, lines);
            Tape tape(seed);
            rules::steerSpin(s, ladder);
            const Pick& p = picks[tape.at(7, 1, 6)];
            if (lines >= p.needsLines) {
                EXPECT_EQ(s.income, p.income);
                expectStops(s, {5, 5, 5}, p.rows);
            } else {
                EXPECT_EQ(s.income, 30000);
                EXPECT_FALSE(s.incomeChanged);
                for (int r = 0; r < 3; ++r) EXPECT_EQ(s.stopRow[r], tape.at(3 + r, 1, 3));
            }
        }
    }
}

TEST(OutcomeSteering, ForcedCombinationsOfTheMiddleRungs) {
    // Income well above every threshold; a seed whose roll forces (roll <= 5 % suits every rung).
    long seed = 1;
    for (;; ++seed) {
        Tape t(seed);
        if (t.at(6, 1, 101) <= 5) break;
    }
    // One tape serves every case, as all of them use the seed just found. The loop must seed again
    // before each spin, because the spin before it has used up draws.
    Tape tape(seed);
    struct Case {
        int machine, rung;
        std::array<int, 3> elems;  // -1: drawn (checked elsewhere)
        std::array<int, 3> rows;   // 0: one drawn row for all three
    };
    const Case cases[] = {
        {LEVEL_CLASSIC, 4, {3, 3, 3}, {2, 2, 2}},   {LEVEL_CLASSIC, 5, {5, 5, 5}, {2, 2, 2}},
        {LEVEL_CLASSIC, 6, {1, 1, 1}, {2, 2, 2}},   {LEVEL_FRUIT, 1, {0, 5, 8}, {2, 2, 2}},
        {LEVEL_FRUIT, 2, {4, 4, 10}, {2, 2, 2}},    {LEVEL_FRUIT, 3, {2, 2, 7}, {2, 2, 2}},
        {LEVEL_FRUIT, 4, {1, 1, 1}, {2, 2, 2}},     {LEVEL_ANIMAL, 2, {6, 6, 6}, {0, 0, 0}},
        {LEVEL_ANIMAL, 3, {10, 10, 10}, {0, 0, 0}}, {LEVEL_ANIMAL, 4, {8, 8, 8}, {0, 0, 0}},
        {LEVEL_ANIMAL, 5, {0, 0, 0}, {0, 0, 0}},    {LEVEL_ANIMAL, 6, {1, 1, 1}, {0, 0, 0}},
        {LEVEL_PIRATES, 1, {2, 0, 6}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        ::srand48(seed);
        // The bet stays at 1, which shows that these rungs, unlike the top ones, do not wait for
        // the maximum bet.
        SteeringState s = stateFor(c.machine, c.rung, 100000);
        rules::steerSpin(s, rules::defaultLadder(c.machine));
        EXPECT_TRUE(s.forced);
        EXPECT_EQ(s.awardIndex, c.rung);
        // Draw 7 gives a row from 1 to 3, shared by all three reels where the table holds 0. Cases
        // with fixed rows ignore it.
        int row = tape.at(7, 1, 4);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(s.stopElem[r], c.elems[r]) << c.machine << " rung " << c.rung;
            EXPECT_EQ(s.stopRow[r], c.rows[r] ? c.rows[r] : row) << c.machine << " rung " << c.rung;
        }
    }
}

TEST(OutcomeSteering, RecoverAwardIndexFallsBackWithTheIncome) {
    auto ladder = rules::defaultLadder(LEVEL_CLASSIC);
    struct Case {
        int rung, income, expected;
    };
    // Income 150 reaches rung 2 but not rung 3's 200, so rung 6 falls to 3, the rung still to be
    // reached, and not to 2. Several rungs can go in one call, and the index stops at 1 even when
    // the income is negative.
    const Case cases[] = {{6, 150, 3}, {6, 50, 2},   {6, 10, 1},   {2, 10, 1},
                          {3, 150, 3}, {7, 2000, 7}, {7, 1499, 6}, {1, -500, 1}};
    for (const Case& c : cases) {
        SteeringState s = stateFor(LEVEL_CLASSIC, c.rung, c.income);
        rules::recoverAwardIndex(s, ladder);
        EXPECT_EQ(s.awardIndex, c.expected) << "rung " << c.rung << " income " << c.income;
    }
    // The next spin after a fall runs recoverAwardIndex before looking at the rung.
    SteeringState s = stateFor(LEVEL_CLASSIC, 6, 150);
    rules::steerSpin(s, ladder);
    EXPECT_EQ(s.awardIndex, 3);
}

// A level without a ladder must return false before drawing or writing. The 9 is a marker that
// would be overwritten by any base draw.
TEST(OutcomeSteering, OtherMachinesDrawNothing) {
    SteeringState s = stateFor(LEVEL_HOME, 1, 100000);
    s.stopElem[0] = 9;
    Tape tape(3);
    EXPECT_FALSE(rules::steerSpin(s, rules::defaultLadder(LEVEL_HOME)));
    EXPECT_EQ(tape.consumed(), 0u);
    EXPECT_EQ(s.stopElem[0], 9);
    EXPECT_EQ(rules::defaultLadder(LEVEL_HOME).rungs, 0);
}

TEST(OutcomeSteering, ConfigLadderMatchesTheBuiltInThresholds) {
    testing_support::LogCapture quiet;  // no lists on the search paths here
    auto config = eng::adopt(new TVRConfig());
    for (int machine : kMachines) {
        auto a = rules::ladderFromConfig(*config, machine), b = rules::defaultLadder(machine);
        ASSERT_EQ(a.rungs, b.rungs);
        for (int k = 0; k < a.rungs; ++k) EXPECT_EQ(a.thresholds[k], b.thresholds[k]);
    }
    // Changing one award must show in the next ladder, which the built-in thresholds alone could
    // not do.
    config->setClassicAward1(77);
    EXPECT_EQ(rules::ladderFromConfig(*config, LEVEL_CLASSIC).thresholds[0], 77);
}
