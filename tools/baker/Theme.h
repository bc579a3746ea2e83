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

}  // namespace baker
