#pragma once
// Per-machine palettes: every image of a machine takes its colours from here.
#include <string>

#include "Canvas.h"

namespace baker {

struct Theme {
    Rgb base;    // main body colour of buttons and panels
    Rgb dark;    // deep background
    Rgb accent;  // trims, titles
    Rgb glow;    // lamps, highlights
    Rgb reel;    // reel strip background
    const char* title;
};

// By image prefix: "play1"/"paly1" Classic, "play2"/"paly2" Fruit, "play3"
// Animal, "play4" Pirates, "homepage" home, "chosepage" selection; anything
// else gets the shared casino palette.
const Theme& themeFor(const std::string& name);

// A machine's name in capitals ("FRUIT") and what it plays ("1 line, bets 1
// to 5", "Up to 5 lines, bets 1 to 15"), from the game's machine table
// (Level_Index 2 … 5).
std::string machineTitle(int machine);
std::string machineNote(int machine);

}  // namespace baker
