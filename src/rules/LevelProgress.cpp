#include "rules/LevelProgress.h"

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
            return t.six;
    }
}

LevelState checkLevelUp(LevelState s, const LevelThresholds& t) {
    int need = levelThreshold(s.level, t);
    if (s.exp >= need) {
        s.level += 1;
        s.exp -= need;
    }
    return s;
}

}  // namespace rules
