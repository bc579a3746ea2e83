/*
 * Picks the threshold for the current level and spends it from the experience when it is reached.
 */
#include "rules/LevelProgress.h"

#include "rules/TVRConfig.h"

namespace rules {

int levelThreshold(int level, const LevelThresholds& t) {
    switch (level) {
        case 1:
            return t.second;
        case 2:
            return t.third;
        case 3:
            return t.fourth;
        case 4:
            return t.five;
        default:
            // Levels below 1 also land here.
            return t.six;
    }
}

LevelThresholds levelThresholdsOf(const TVRConfig& c) {
    LevelThresholds t;
    t.second = c.getsecondLevel();
    t.third = c.getthirdLevel();
    t.fourth = c.getfourthLevel();
    t.five = c.getfiveLevel();
    t.six = c.getsixLevel();
    return t;
}

// With the default thresholds, level 1 with 3500 becomes level 2 with 2500, which already covers
// the next 2000; a further call is needed to take that step.
LevelState checkLevelUp(LevelState s, const LevelThresholds& t) {
    int need = levelThreshold(s.level, t);
    if (s.exp >= need) {
        s.level += 1;
        s.exp -= need;
    }
    return s;
}

}  // namespace rules
