/*
 * Checks the rule that turns a screen's state into the set of controls that accept input, and the
 * queue that hands out reached levels one by one. Each input test fills a ScreenInputState, asks
 * liveInput for the flags and compares them. The first sweeps everything that can cover a screen,
 * the next two look at uncovered machines and at the bonus button. The queue test stands apart and
 * shares no state with them.
 */
#include "rules/LiveInput.h"

#include <gtest/gtest.h>

#include "rules/CongratulationQueue.h"

namespace {

using rules::InputScreen;
using rules::LiveInput;
using rules::ScreenInputState;

// Names each flag by hand, so a control newly added to LiveInput escapes the check that nothing is
// live until it is added here too.
bool anyLive(const LiveInput& in) {
    return in.menu || in.coin || in.line || in.betMax || in.spin || in.bonus || in.reelTouch ||
           in.turningReelTouch || in.carousel || in.backKey;
}

// Sets only the money side of a machine screen. Dialogs, flash, count-up and turning reels keep
// their defaults, which must mean uncovered for the bet row cases below to hold.
ScreenInputState machine(int m, int balance, int bet, int lines) {
    ScreenInputState s;
    s.screen = InputScreen::Machine;
    s.machine = m;
    s.balance = balance;
    s.bet = bet;
    s.lines = lines;
    return s;
}

// Every combination of what can cover a screen: no button or key is live
// under any of them, whatever the free spins, balance and bet (a machine's
// turning reel only takes the touch that stops it, a count-up still lets a
// reel at rest be dragged); with none of them the screen's menu and back key
// are live.
TEST(LiveInput, NothingIsLiveUnderADialogAFlashACountUpOrTurningReels) {
    for (InputScreen screen : {InputScreen::Home, InputScreen::Selection, InputScreen::Machine}) {
        // Five bits give 32 combinations; with three screens, two free-spin counts and three
        // balances that makes 576 states.
        for (int covers = 0; covers < 32; ++covers) {
            for (int freeSpins : {0, 3}) {
                for (int balance : {0, 5, 100000}) {
                    ScreenInputState s = machine(LEVEL_PIRATES, balance, 15, 5);
                    s.screen = screen;
                    // Bit 2 does double duty: it also sets reelsTurning below. So covers 1 is one
                    // dialog over resting reels, covers 2 is turning reels with no dialog, and
                    // covers 3 is three dialogs over turning reels.
                    s.dialogsOpen = (covers & 1) ? 1 + (covers & 2) : 0;
                    s.leaving = covers & 4;
                    s.flash = covers & 8;
                    s.countingUp = covers & 16;
                    s.reelsTurning = covers & 2;
                    s.inFreeSpins = freeSpins > 0;
                    s.freeSpinsLeft = freeSpins;
                    // Kept on throughout, so that a dead bonus button can only come from the cover
                    // and not from the button being hidden.
                    s.bonusShown = true;
                    SCOPED_TRACE(::testing::Message()
                                 << "screen " << static_cast<int>(screen) << " covers " << covers << " free "
                                 << freeSpins << " balance " << balance);
                    const LiveInput in = rules::liveInput(s);
                    // What covers each screen: the home screen's reels only decorate, and
                    // it has no flash or count-up of its own.
                    bool covered = s.dialogsOpen > 0 || s.leaving;
                    if (screen == InputScreen::Selection) covered = covered || s.countingUp;
                    if (screen == InputScreen::Machine)
                        covered = covered || s.flash || s.countingUp || s.reelsTurning;
                    // The stricter kind of cover, which stops reel touches as well. A flash counts
                    // on a machine only; a count-up or turning reels alone leave one kind of reel
                    // touch live and are handled in the next branch.
                    const bool shut =
                        s.dialogsOpen > 0 || s.leaving || (screen == InputScreen::Machine && s.flash);
                    if (shut) {
                        EXPECT_FALSE(anyLive(in));
                    } else if (covered) {
                        EXPECT_FALSE(in.menu || in.coin || in.line || in.betMax || in.spin || in.bonus ||
                                     in.carousel || in.backKey);
                        // The two reel touches exclude each other: a turning reel can be stopped
                        // but not dragged, a resting one dragged but not stopped.
                        EXPECT_EQ(in.turningReelTouch, screen == InputScreen::Machine && s.reelsTurning);
                        EXPECT_EQ(in.reelTouch, screen == InputScreen::Machine && !s.reelsTurning);
                    } else {
                        // Reached also with flags set that don't concern the screen: on the home
                        // screen reelsTurning leaves reelTouch live and turningReelTouch off.
                        EXPECT_TRUE(in.menu);
                        EXPECT_TRUE(in.backKey);
                        EXPECT_EQ(in.reelTouch, screen != InputScreen::Selection);
                        EXPECT_EQ(in.carousel, screen == InputScreen::Selection);
                        EXPECT_FALSE(in.turningReelTouch);
                    }
                    if (screen != InputScreen::Machine) {
                        EXPECT_FALSE(in.coin || in.line || in.betMax || in.spin);
                    }
                }
            }
        }
    }
}

TEST(LiveInput, AnIdleMachinesBetRowFollowsFreeSpinsBalanceAndBet) {
    struct Case {
        const char* what;
        ScreenInputState state;
        bool coin, line, betMax, spin;
    };
    // Takes the state by value, so the changed copy goes into the table.
    auto freeSpins = [](ScreenInputState s, int left) {
        s.inFreeSpins = true;
        s.freeSpinsLeft = left;
        return s;
    };
    // Spin needs the balance to cover the current stake, bet max the machine's highest one: 15 x 5
    // = 75 on Pirates, so 74 coins still spin at stake 1 but cannot bet max. Free spins left make
    // spin live at 0 coins and shut the rest of the row. With none left the usual sums apply
    // again: 10 coins cover Fruit's top stake of 5.
    const Case cases[] = {
        {"Classic, plenty", machine(LEVEL_CLASSIC, 1000, 1, 1), true, false, true, true},
        {"Classic, balance = stake 3", machine(LEVEL_CLASSIC, 3, 3, 1), true, false, true, true},
        {"Classic, balance one short of the stake", machine(LEVEL_CLASSIC, 2, 3, 1), true, false, false,
         false},
        {"Pirates, 74 does not cover 15 x 5", machine(LEVEL_PIRATES, 74, 1, 1), true, true, false, true},
        {"Pirates, 75 does", machine(LEVEL_PIRATES, 75, 1, 1), true, true, true, true},
        {"Pirates, 0 coins", machine(LEVEL_PIRATES, 0, 1, 1), true, true, false, false},
        {"free spins owed: only spin", freeSpins(machine(LEVEL_FRUIT, 0, 5, 1), 2), false, false, false,
         true},
        {"free-spin mode with none left", freeSpins(machine(LEVEL_FRUIT, 10, 5, 1), 0), true, false, true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LiveInput in = rules::liveInput(c.state);
        EXPECT_TRUE(in.menu);
        EXPECT_EQ(in.coin, c.coin);
        EXPECT_EQ(in.line, c.line);
        EXPECT_EQ(in.betMax, c.betMax);
        EXPECT_EQ(in.spin, c.spin);
    }
}

TEST(LiveInput, TheSelectionsBonusButtonOnlyWhenShownAndUncovered) {
    ScreenInputState s;
    s.screen = InputScreen::Selection;
    // bonusShown is still at its default here, so the button starts out hidden.
    EXPECT_FALSE(rules::liveInput(s).bonus);
    s.bonusShown = true;
    EXPECT_TRUE(rules::liveInput(s).bonus);
    s.dialogsOpen = 1;
    EXPECT_FALSE(rules::liveInput(s).bonus);
}

TEST(CongratulationQueue, OneAtATimeLowestLevelFirstEachOnce) {
    rules::CongratulationQueue q;
    EXPECT_TRUE(q.empty());
    // 0 is the answer for an empty queue, so it cannot also stand for a level.
    EXPECT_EQ(q.takeNext(), 0);
    q.add(6);
    q.add(2);
    q.add(4);
    q.add(2);
    EXPECT_EQ(q.takeNext(), 2);
    // 4 is still waiting, so this adds nothing; a second entry would come out below in place of 6.
    q.add(4);
    EXPECT_EQ(q.takeNext(), 4);
    EXPECT_EQ(q.takeNext(), 6);
    EXPECT_TRUE(q.empty());
    EXPECT_EQ(q.takeNext(), 0);
}

}  // namespace
