/*
 * Draws a spin's stops and sometimes replaces them with a combination from the machine's award
 * ladder. steerSpin makes the base draw, lets recoverAwardIndex lower the rung and, once income
 * reaches the rung's threshold, rolls its chance or, on the top rung, checks the bet. On a hit the
 * machine's force function overwrites stops in the shared SteeringState; a miss moves awardIndex
 * up for the next spin. The number and order of draws matter, because later spins continue from
 * the same generator.
 */
#include "rules/OutcomeSteering.h"

#include "rules/TVRConfig.h"

namespace rules {

namespace {

// high is exclusive: draw(1, 4) gives 1, 2 or 3, which keeps reel - 1 and the row numbers in
// range.
int draw(int low, int high) {
    return TVRConfig::getRandomNumber(low, high);
}

void setElems(SteeringState& s, int a, int b, int c) {
    s.stopElem[0] = a;
    s.stopElem[1] = b;
    s.stopElem[2] = c;
}

void setRows(SteeringState& s, int a, int b, int c) {
    s.stopRow[0] = a;
    s.stopRow[1] = b;
    s.stopRow[2] = c;
}

// The flag goes up with the value because it is how the caller learns that there is a new income
// to store.
void setIncome(SteeringState& s, int income) {
    s.income = income;
    s.incomeChanged = true;
}

// Chance of forcing, %, by rung (the top rung always forces at the maximum bet).
const int kChanceClassic[kMaxRungs] = {5, 10, 15, 20, 25, 30, 100};
const int kChanceFruit[kMaxRungs] = {5, 15, 20, 30, 100, 0, 0};

// Puts the rung's combination on the middle row. Rung 1 must return before setRows, which would
// move the two reels that keep their base rows.
void forceClassic(SteeringState& s, int rung) {
    switch (rung) {
        case 1: {
            int reel = draw(1, 4);
            s.stopElem[reel - 1] = 10;
            s.stopRow[reel - 1] = 2;
            return;  // the other reels keep their base draw
        }
        case 2: {
            int x = draw(1, 4);
            int y = draw(1, 4);
            // Only z is redrawn until the three are not all equal: 2, 2, 2 ends as 2, 2, 1 or 2,
            // 2, 3. The number of draws on this rung therefore varies.
            int z = draw(1, 4);
            while (x == y && y == z) z = draw(1, 4);
            setElems(s, x, y, z);
            break;
        }
        case 3:
            if (draw(1, 3) == 1)
                setElems(s, 10, 10, 10);
            else
                setElems(s, 0, 0, 0);
            break;
        case 4:
            setElems(s, 3, 3, 3);
            break;
        case 5:
            setElems(s, 5, 5, 5);
            break;
        case 6:
            setElems(s, 1, 1, 1);
            break;
        case 7:
            setIncome(s, 500);
            setElems(s, 4, 4, 4);
            break;
        default:
            return;
    }
    setRows(s, 2, 2, 2);
}

void forceFruit(SteeringState& s, int rung) {
    switch (rung) {
        case 1:
            setElems(s, 0, 5, 8);
            break;
        case 2:
            setElems(s, 4, 4, 10);
            break;
        case 3:
            setElems(s, 2, 2, 7);
            break;
        case 4:
            setElems(s, 1, 1, 1);
            break;
        case 5:
            setIncome(s, 1200);
            setElems(s, 3, 3, 3);
            break;
        default:
            return;
    }
    setRows(s, 2, 2, 2);
}

// Rungs 1 to 6 share one straight row, drawn before the elements. Rung 7 branches off first
// because its row also decides the income reset.
void forceAnimal(SteeringState& s, int rung) {
    if (rung == 7) {
        int line = draw(1, 4);
        // One time in three the top row is picked, but its rows and the 2200 reset apply only with
        // exactly two lines; otherwise the base rows and income stay while the elements still
        // become 4.
        if (line == 1) {
            if (s.lineCount == 2) {
                setIncome(s, 2200);
                setRows(s, 1, 1, 1);
            }
        } else {
            setIncome(s, 2000);
            setRows(s, 2, 2, 2);
        }
        setElems(s, 4, 4, 4);
        return;
    }
    int row = draw(1, 4);
    setRows(s, row, row, row);
    switch (rung) {
        case 1: {
            int odd = draw(1, 4);
            if (odd == 1)
                setElems(s, 7, 3, 3);
            else if (odd == 2)
                setElems(s, 3, 7, 3);
            else
                setElems(s, 3, 3, 7);
            break;
        }
        case 2:
            setElems(s, 6, 6, 6);
            break;
        case 3:
            setElems(s, 10, 10, 10);
            break;
        case 4:
            setElems(s, 8, 8, 8);
            break;
        case 5:
            setElems(s, 0, 0, 0);
            break;
        case 6:
            setElems(s, 1, 1, 1);
            break;
        default:
            break;
    }
}

// The Pirates row picks: s = 1, 2, 3 rows s, s, s; 4 rows 1, 2, 3; 5 rows 3, 2, 1.
void setPickedRows(SteeringState& s, int pick) {
    switch (pick) {
        case 1:
            setRows(s, 1, 1, 1);
            break;
        case 2:
            setRows(s, 2, 2, 2);
            break;
        case 3:
            setRows(s, 3, 3, 3);
            break;
        case 4:
            setRows(s, 1, 2, 3);
            break;
        case 5:
            setRows(s, 3, 2, 1);
            break;
        default:
            break;
    }
}

void forcePirates(SteeringState& s, int rung) {
    switch (rung) {
        case 1:
            setRows(s, 3, 3, 3);
            setElems(s, 2, 0, 6);
            return;
        case 2: {
            // Four picks here: top, middle, and the two diagonals.
            int pick = draw(1, 5);
            // Leaves out the bottom row: 1 and 2 stay, 3 becomes 4 (rows 1, 2, 3) and 4 becomes 5
            // (rows 3, 2, 1).
            setPickedRows(s, pick <= 2 ? pick : pick + 1);
            setElems(s, 7, 7, 7);
            return;
        }
        case 3:
        case 4:
        case 5: {
            setPickedRows(s, draw(1, 6));
            int e = rung == 3 ? 11 : rung == 4 ? 3 : 1;
            setElems(s, e, e, e);
            return;
        }
        case 6: {
            int pick = draw(1, 6);
            // Pick 5 is folded onto 4, so rows 1, 2, 3 come up two times in five and rows 3, 2, 1
            // not at all.
            setPickedRows(s, pick == 5 ? 4 : pick);
            int odd = draw(1, 4);
            if (odd == 1)
                setElems(s, 1, 8, 8);
            else if (odd == 2)
                setElems(s, 8, 1, 8);
            else
                setElems(s, 8, 8, 1);
            return;
        }
        case 7: {
            int pick = draw(1, 6);
            // The drawn line's rows and income reset, only when that line is played.
            static const int kNeedsLines[6] = {0, 2, 1, 3, 4, 5};
            static const int kReset[6] = {0, 5300, 5000, 5150, 5000, 5000};
            // Picks start at 1, so entry 0 of both tables is filler. With 2 lines, pick 1 passes
            // (2 >= 2) and resets income to 5300; pick 3 fails (2 >= 3), leaving income and the
            // drawn rows alone while the elements still become 5.
            bool played = pick == 5 ? s.lineCount == 5 : s.lineCount >= kNeedsLines[pick];
            if (played) {
                setIncome(s, kReset[pick]);
                setPickedRows(s, pick);
            }
            setElems(s, 5, 5, 5);
            return;
        }
        default:
            return;
    }
}

}  // namespace

// An unknown machine gets a ladder with no rungs, on which steerSpin keeps the base draw. The copy
// relies on the table's rungs not exceeding kMaxRungs, the size of thresholds.
AwardLadder defaultLadder(int machine) {
    AwardLadder l;
    if (const MachineFacts* f = machineFacts(machine)) {
        l.rungs = f->rungs;
        for (int k = 0; k < f->rungs; ++k) l.thresholds[k] = f->awardThresholds[k];
    }
    return l;
}

AwardLadder ladderFromConfig(const TVRConfig& c, int machine) {
    AwardLadder l;
    auto fill = [&l](std::initializer_list<int> t) {
        l.rungs = 0;
        for (int v : t) l.thresholds[l.rungs++] = v;
    };
    switch (machine) {
        case LEVEL_CLASSIC:
            fill({c.getClassicAward1(), c.getClassicAward2(), c.getClassicAward3(), c.getClassicAward4(),
                  c.getClassicAward5(), c.getClassicAward6(), c.getClassicAward7()});
            break;
        case LEVEL_FRUIT:
            fill({c.getFruitAward1(), c.getFruitAward2(), c.getFruitAward3(), c.getFruitAward4(),
                  c.getFruitAward5()});
            break;
        case LEVEL_ANIMAL:
            fill({c.getAnimalAward1(), c.getAnimalAward2(), c.getAnimalAward3(), c.getAnimalAward4(),
                  c.getAnimalAward5(), c.getAnimalAward6(), c.getAnimalAward7()});
            break;
        case LEVEL_PIRATES:
            fill({c.getPiratesAward1(), c.getPiratesAward2(), c.getPiratesAward3(), c.getPiratesAward4(),
                  c.getPiratesAward5(), c.getPiratesAward6(), c.getPiratesAward7()});
            break;
        default:
            break;
    }
    return l;
}

int drawnStripRange(int machine) {
    const MachineFacts* f = machineFacts(machine);
    return f ? f->drawnStripRange : 0;
}

int topRungBet(int machine) {
    const MachineFacts* f = machineFacts(machine);
    return f ? f->maxBet() : 0;
}

// With thresholds 100, 200, 300, income 150 and awardIndex 3, k = 1 fails because 150 reaches 100,
// k = 2 passes and awardIndex becomes 2. The top rung's own threshold is left to steerSpin.
void recoverAwardIndex(SteeringState& s, const AwardLadder& ladder) {
    for (int k = 1; k < ladder.rungs; ++k) {
        if (s.income < ladder.thresholds[k - 1] && s.awardIndex > k) {
            s.awardIndex = k;
            return;
        }
    }
}

bool steerSpin(SteeringState& s, const AwardLadder& ladder) {
    const int range = drawnStripRange(s.machine);
    if (range == 0) return false;
    s.incomeChanged = false;
    s.forced = false;
    for (int& e : s.stopElem) e = draw(0, range);
    for (int& r : s.stopRow) r = draw(1, 3);  // top or middle; bottom only by forcing

    recoverAwardIndex(s, ladder);
    const int r = s.awardIndex;
    if (r < 1 || r > ladder.rungs) return true;
    // Below the threshold no roll is drawn, and awardIndex waits on its rung until the income
    // catches up.
    if (s.income < ladder.thresholds[r - 1]) return true;

    const bool fruit = s.machine == LEVEL_FRUIT;
    if (r < ladder.rungs) {
        // The roll is 1 to 100, so a chance of 15 forces on 1 to 15 and misses on 16 to 100.
        int roll = draw(1, 101);
        int chance = fruit ? kChanceFruit[r - 1] : kChanceClassic[r - 1];
        if (roll > chance) {
            s.awardIndex = r + 1;  // the next spin looks at the next rung
            return true;
        }
    } else {
        // At another bet the top rung neither forces nor draws, and awardIndex stays on it.
        if (s.betPerLine != topRungBet(s.machine)) return true;
        (void)draw(1, 101);  // always within the top rung's 100 %
    }
    // Forcing leaves awardIndex alone, so the next spin looks at the same rung again unless
    // recoverAwardIndex lowers it.
    s.forced = true;
    switch (s.machine) {
        case LEVEL_CLASSIC:
            forceClassic(s, r);
            break;
        case LEVEL_FRUIT:
            forceFruit(s, r);
            break;
        case LEVEL_ANIMAL:
            forceAnimal(s, r);
            break;
        case LEVEL_PIRATES:
            forcePirates(s, r);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace rules
