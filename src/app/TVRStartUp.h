#pragma once
// The library's start-up hook: the platform calls it once when the game
// starts. It creates the one GameApp, which the platform's shared-application
// record then holds (the caller owns it and deletes it at shutdown).
class GameApp;

GameApp* TVRStartUp();
