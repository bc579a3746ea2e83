#pragma once
// Levels from experience: each level has an experience threshold; reaching it
// raises the level by one and takes the threshold off the experience.
class TVRConfig;

namespace rules {

// Experience to leave each level: level 1, 2, 3, 4, then 5 and every level above.
// The defaults are the game's (TVRConfig's secondLevel … sixLevel start from them).
struct LevelThresholds {
    int second = 1000;
    int third = 2000;
    int fourth = 3000;
    int five = 14000;
    int six = 40000;
};

int levelThreshold(int level, const LevelThresholds& t);

// The configuration's secondLevel … sixLevel.
LevelThresholds levelThresholdsOf(const TVRConfig& config);

struct LevelState {
    int level = 1;
    int exp = 0;
};

// One level check (at most one level per call): the state after it.
LevelState checkLevelUp(LevelState s, const LevelThresholds& t);

}  // namespace rules
