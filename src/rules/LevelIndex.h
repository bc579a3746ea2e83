#pragma once
// Machine identifier, as the screens and the player record use it.

enum Level_Index {
    LEVEL_HOME = 1,  // the home screen's decorative reels
    LEVEL_CLASSIC = 2,
    LEVEL_FRUIT = 3,
    LEVEL_ANIMAL = 4,
    LEVEL_PIRATES = 5,
};
