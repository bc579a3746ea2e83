#pragma once
// The library's start-up hook: the platform calls it once when the game
// starts. It logs the start and creates the one GameApp, which the platform's
// shared-application record then holds (the caller owns it and deletes it at
// shutdown). A platform that needs its own subclass passes make, which builds it.
#include <functional>

class GameApp;

GameApp* TVRStartUp(const std::function<GameApp*()>& make = {});

// Fills the scene table (TVRScenes.h) with the game's screens and sets the
// launch's first step (a spin cut off mid-reel is settled). TVRStartUp
// calls it; code that builds a GameApp without it (tests, benchmarks) calls
// it once itself. This file is the one place that names every screen.
void TVRFillSceneTable();
