/*
 * Starts with every input off and switches on only what the screen's state allows, so each early
 * return leaves the rest dead. Home and Selection finish inside the switch; a machine goes on to
 * its reels, then its buttons.
 */
#include "rules/LiveInput.h"

#include "rules/BetRules.h"

namespace rules {

LiveInput liveInput(const ScreenInputState& s) {
    LiveInput in;
    if (s.leaving || s.dialogsOpen > 0) return in;
    switch (s.screen) {
        case InputScreen::Home:
            in.menu = in.reelTouch = in.backKey = true;
            return in;
        case InputScreen::Selection:
            if (s.countingUp) return in;
            in.menu = in.carousel = in.backKey = true;
            in.bonus = s.bonusShown;
            return in;
        case InputScreen::Machine:
            break;
    }
    // Tested before the reel touches, so a flash blocks even the touch that stops a turning reel.
    if (s.flash) return in;
    // The count-up only counts what is settled: a reel may still be dragged.
    in.reelTouch = !s.reelsTurning;
    in.turningReelTouch = s.reelsTurning;
    // Past this point the reels are at rest and no win is counting.
    if (s.countingUp || s.reelsTurning) return in;
    in.menu = in.backKey = true;
    const ButtonStates b =
        buttonStates(s.machine, s.inFreeSpins, s.freeSpinsLeft, false, s.balance, s.bet, s.lines);
    in.coin = b.coin;
    in.line = b.line;
    in.betMax = b.betMax;
    in.spin = b.spin;
    return in;
}

}  // namespace rules
