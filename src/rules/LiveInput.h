#pragma once
// What the player may press on a screen: the one rule every screen asks
// before it turns any of its buttons, its reels' touch, its carousel or its
// back key on or off. From what the screen shows (dialogs over it, a flash, a
// count-up, reels turning, a scene change under way) and, on a machine, the
// free spins, balance and bet. No button or key is live under a dialog, a
// flash, a count-up or a turning reel; while a machine's reels turn only a
// touch that stops a turning reel is. Pure; any thread.
#include "rules/LevelIndex.h"

namespace rules {

enum class InputScreen { Home, Selection, Machine };

struct ScreenInputState {
    InputScreen screen = InputScreen::Machine;
    int machine = LEVEL_CLASSIC;  // Machine only
    int dialogsOpen = 0;          // dialogs and prompts over the screen
    bool leaving = false;         // the screen is being replaced
    bool reelsTurning = false;    // a machine's spin (the home screen's reels only decorate)
    bool countingUp = false;      // a win's count-up; the selection's exchange count-down
    bool flash = false;           // the jackpot or free-spin award flash
    bool inFreeSpins = false;
    int freeSpinsLeft = 0;
    int balance = 0;
    int bet = 1;
    int lines = 1;
    bool bonusShown = false;  // Selection: the hourly bonus button is up
};

struct LiveInput {
    // The screen's general buttons: a machine's back, settings and paytable;
    // the selection's back, exchange and cart; the home screen's seven.
    bool menu = false;
    // A machine's bet row.
    bool coin = false;
    bool line = false;
    bool betMax = false;
    bool spin = false;              // also the spin key and a shake
    bool bonus = false;             // the selection's hourly bonus button
    bool reelTouch = false;         // a reel at rest: drag and fling
    bool turningReelTouch = false;  // a machine's reel still turning: a touch stops it
    bool carousel = false;
    bool backKey = false;
};

LiveInput liveInput(const ScreenInputState& state);

}  // namespace rules
