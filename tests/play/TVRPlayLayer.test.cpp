/*
 * Drives a single reel through its public calls and checks where its symbols come to rest and
 * which symbol numbers it reports for the three rows. A spin runs from spin() through repeated
 * update() calls to a stop, after which the rows are read from the reel's list. A touch goes
 * through the director's event dispatcher instead, so the reel has to be on stage first, and the
 * manual clock has to be advanced between touch events for a drag to have a speed. The later tests
 * cover the saved position text and reels built without a usable configuration.
 */
#include "play/TVRPlayLayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ReelTestSupport.h"
#include "app/TVRResourceManager.h"
#include "engine/FileUtils.h"
#include "rules/SpinLines.h"

using reel_test::ReelFixture;
using reel_test::Rows;
using reel_test::shown;

namespace {

eng::EventDispatcher& events() {
    return eng::Director::instance().getEventDispatcher();
}

}  // namespace

// Symbol numbers start at 1 and run up the strip: symbol k is built at height 120 * (k - 1), so
// symbol 1 is at 0 and symbol 12 at 1320.
TEST_F(ReelFixture, BuildsTheStripAndTheRowBoxes) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC, 2);
    const auto& s = reel->getSymbolSprites();
    ASSERT_EQ(s.size(), 12u);
    const float cx = reel->getReelWindow()->getContentSize().width / 2;
    for (size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k]->getINDEX(), static_cast<int>(k) + 1);
        EXPECT_EQ(s[k]->getPosition(), eng::Vec2(cx, 120.0f * k));
        EXPECT_EQ(s[k]->getParent(), reel->getReelWindow());
    }
    EXPECT_EQ(reel->getElemIDByIndex(1), 12);  // the bell
    EXPECT_EQ(reel->getElemIDByIndex(12), 6);  // the wild
    // One past the 12 symbols gives 0, the same number the row list uses for a row without a
    // symbol.
    EXPECT_EQ(reel->getElemIDByIndex(13), 0);
    // Each box is 16 points square around a row's resting height: 172 + 8 = 180 for the top row,
    // then 120 and 60.
    EXPECT_EQ(reel->getRowBox(0), eng::Rect(cx - 8, 172, 16, 16));
    EXPECT_EQ(reel->getRowBox(1), eng::Rect(cx - 8, 112, 16, 16));
    EXPECT_EQ(reel->getRowBox(2), eng::Rect(cx - 8, 52, 16, 16));
    // Symbol 2 is built at 120, right in the middle row's box, yet the list still holds zeros:
    // building the strip does not fill it.
    EXPECT_EQ(shown(reel), (Rows{0, 0, 0}));
    // Column 2 sits one window width and 4 points right of column 1.
    TVRPlayLayer* first = makeReel(LEVEL_CLASSIC, 1);
    EXPECT_EQ(reel->getReelWindow()->getPositionX() - first->getReelWindow()->getPositionX(),
              reel->getReelWindow()->getContentSize().width + 4);
    EXPECT_EQ(makeReel(LEVEL_FRUIT)->getReelWindow()->getPositionY(),
              first->getReelWindow()->getPositionY() - 2);
    EXPECT_EQ(makeReel(LEVEL_ANIMAL)->getReelWindow()->getPositionY(),
              first->getReelWindow()->getPositionY() - 5);
    // Home reels take eight names per column.
    TVRPlayLayer* home = makeReel(LEVEL_HOME, 3);
    ASSERT_EQ(home->getSymbolSprites().size(), 8u);
    // Column 3 starts after two columns of eight names, (3 - 1) * 8 = 16.
    EXPECT_EQ(home->getElemIDByIndex(1), config_->menuTable.symbolIds->stringAtIndex(16)->intValue());
}

// Rows are 60 apart but symbols 120, so a stop shows either one symbol in the middle or two, at
// the top and bottom. Symbol 4 on row 2 rests at 60 with symbol 5 at 180, giving {5, 0, 4}. The
// wrap shows at the ends: symbol 1 on row 0 has the last symbol below it, {1, 0, 12} on a strip of
// 12.
TEST_F(ReelFixture, StopsEverySymbolOnEveryRowIncludingTheWrapAround) {
    for (int level : {LEVEL_HOME, LEVEL_CLASSIC, LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES}) {
        TVRPlayLayer* reel = makeReel(static_cast<Level_Index>(level));
        const int m = static_cast<int>(reel->getSymbolSprites().size());
        ASSERT_GT(m, 1);
        for (int k = 1; k <= m; ++k) {
            for (int row = 0; row < 3; ++row) {
                // The same reel is reused, so each spin starts from the previous stop's position
                // and not from the freshly built strip.
                spinTo(reel, k, row);
                rules::ReelRows expected{};
                ASSERT_TRUE(rules::rowsForStop(m, k, row, expected));
                EXPECT_EQ(shown(reel), (Rows{expected[0], expected[1], expected[2]}))
                    << rules_test::machineName(level) << " symbol " << k << " row " << row;
                expectAligned(reel);
            }
        }
    }
}

TEST_F(ReelFixture, ASymbolOffTheStripLeavesTheReelWhereItsSpinEnded) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    // The Classic strip has 12 symbols, so 13 can never be found; the spin must still end, and on
    // an aligned picture.
    spinTo(reel, 13, 1);
    expectAligned(reel);
    Rows r = shown(reel);
    // Which symbols show is left open here, so the check takes either legal picture: the middle
    // row alone, or top and bottom together.
    EXPECT_TRUE((r[1] != 0 && r[0] == 0 && r[2] == 0) || (r[1] == 0 && r[0] != 0 && r[2] != 0));
    spinTo(reel, 4, 7);  // no such row either
    expectAligned(reel);
}

TEST_F(ReelFixture, SpinTimeAndBounce) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    stage(reel);
    reel->setSpinTime(1.2f);
    reel->setshowElmeIndex(3);
    reel->setshowPosIndex(1);
    reel->spin();
    int frames = 0;
    while (reel->getIsSpin() && frames < 1000) {
        reel->update(1.0f / 60);
        ++frames;
    }
    // 1.2 s plus 0.050-0.199 s at 60 steps a second.
    EXPECT_GE(frames, 75);
    // The longest spin is 1.399 s * 60 = 83.94, so 84 steps; 85 leaves one spare for rounding.
    EXPECT_LE(frames, 85);
    const eng::Vec2 rest = reel->getReelWindow()->getPosition();
    // The window itself bounces after the stop, moved by the director's main loop and not by the
    // update() calls above. It is away from its place after 0.1 s and must be back exactly after
    // 0.3 s, or the row positions would drift from spin to spin.
    eng::Director::instance().mainLoop(0.05f);
    eng::Director::instance().mainLoop(0.05f);
    EXPECT_NE(reel->getReelWindow()->getPosition(), rest);
    for (int i = 0; i < 4; ++i) eng::Director::instance().mainLoop(0.05f);
    EXPECT_EQ(reel->getReelWindow()->getPosition(), rest);
}

// Stopping by touch takes two updates: the first moves the strip onto the nearest rows and clears
// the shared touch flag, the second ends the spin without moving anything. The 5 s spin time keeps
// the reel from running out by itself meanwhile.
TEST_F(ReelFixture, ATouchStopsASpinningReelWhereItIs) {
    TVRPlayLayer* reel = makeReel(LEVEL_PIRATES);
    stage(reel);
    reel->setSpinTime(5);
    reel->setshowElmeIndex(7);
    reel->setshowPosIndex(1);
    reel->spin();
    // These 13 steps and the one after the touch make 14, or 1400 px. The 13 symbols span 1560 px,
    // so symbol 1 goes from 0 to -1400 and wraps to 160.
    for (int i = 0; i < 13; ++i) reel->update(1.0f / 60);
    events().injectTouchBegan(1, windowCentre(reel));
    EXPECT_TRUE(TVRPlayLayer::isTouchDown);
    reel->update(1.0f / 60);  // snaps where it is
    EXPECT_FALSE(TVRPlayLayer::isTouchDown);
    std::string snapped = reel->getRestoreString()->str();
    reel->update(1.0f / 60);  // and stops
    EXPECT_FALSE(reel->getIsSpin());
    EXPECT_EQ(reel->getRestoreString()->str(), snapped);
    expectAligned(reel);
    // The list says what shows, not what was asked for: 14 steps of 100 px
    // down put symbol 1 at 160 and symbol 13 at 40; the snap lifts them to
    // the top (180) and bottom (60) rows.
    EXPECT_EQ(shown(reel), (Rows{1, 0, 13}));
    // 300 steps are 5 s, the whole spin time asked for, so a reel that still followed its old spin
    // would move here.
    for (int i = 0; i < 300; ++i) reel->update(1.0f / 60);
    EXPECT_EQ(reel->getRestoreString()->str(), snapped);
    events().injectTouchEnded(1, windowCentre(reel));
}

TEST_F(ReelFixture, AStopRequestBeforeASpinIsForgotten) {
    TVRPlayLayer* reel = makeReel(LEVEL_FRUIT);
    reel->stop();
    // If the earlier request survived into spin(), the reel would stop early wherever it was
    // instead of bringing symbol 5 to the middle.
    spinTo(reel, 5, 1);
    EXPECT_EQ(shown(reel), (Rows{0, 5, 0}));
}

TEST_F(ReelFixture, TouchesOutsideTheWindowOrWithTouchOffAreIgnored) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    stage(reel);
    reel->setSpinTime(5);
    reel->spin();
    events().injectTouchBegan(1, eng::Vec2(2, 2));
    events().injectTouchEnded(1, eng::Vec2(2, 2));
    // Two updates, because an accepted touch would need both to snap and then stop the reel.
    reel->update(1.0f / 60);
    reel->update(1.0f / 60);
    EXPECT_TRUE(reel->getIsSpin());
    reel->setTouchEnabled(false);
    events().injectTouchBegan(2, windowCentre(reel));
    reel->update(1.0f / 60);
    reel->update(1.0f / 60);
    EXPECT_TRUE(reel->getIsSpin());
    EXPECT_FALSE(TVRPlayLayer::isTouchDown);
}

// A release too slow for a fling leaves the strip between rows, so the reel creeps on by itself,
// over further updates, until the symbols rest on row heights.
TEST_F(ReelFixture, ASlowDragCreepsToAnAlignedPicture) {
    TVRPlayLayer* reel = makeReel(LEVEL_ANIMAL);
    stage(reel);
    eng::Vec2 at = windowCentre(reel);
    events().injectTouchBegan(1, at);
    reel->update(1.0f / 60);
    for (int i = 1; i <= 5; ++i) {
        // The clock counts in microseconds, so this is 100 ms; five moves and the release add up
        // to 600 ms.
        eng::Clock::advance(100000);
        events().injectTouchMoved(1, eng::Vec2(at.x, at.y + 3.0f * i));
        reel->update(1.0f / 60);
    }
    eng::Clock::advance(100000);
    events().injectTouchEnded(1, eng::Vec2(at.x, at.y + 15));  // 15 px in 600 ms: no fling
    EXPECT_EQ(reel->getFlingVelocity(), 0);
    EXPECT_NE(reel->getCreepDirection(), 0);
    for (int i = 0; i < 400 && reel->getCreepDirection() != 0; ++i) reel->update(1.0f / 60);
    EXPECT_EQ(reel->getCreepDirection(), 0);
    expectAligned(reel);
}

TEST_F(ReelFixture, AFlingDecaysAndSettlesAligned) {
    for (float dy : {300.0f, -300.0f, 60.0f, -60.0f}) {
        TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
        stage(reel);
        eng::Vec2 at = windowCentre(reel);
        events().injectTouchBegan(1, at);
        reel->update(1.0f / 60);
        eng::Clock::advance(50000);
        events().injectTouchMoved(1, eng::Vec2(at.x, at.y + 10));
        events().injectTouchEnded(1, eng::Vec2(at.x, at.y + dy));  // dy px in 50 ms
        // The speed is pixels per 10 ms over the whole touch: 300 px in 50 ms gives 60. The move
        // to 10 px happens at the same clock time as the release, so measuring from that last move
        // would leave no elapsed time.
        EXPECT_FLOAT_EQ(reel->getFlingVelocity(), dy / 5);
        int frames = 0;
        // Both values have to reach zero, since a reel whose fling has died down may still be
        // creeping to a row.
        while ((reel->getFlingVelocity() != 0 || reel->getCreepDirection() != 0) && frames < 5000) {
            reel->update(1.0f / 60);
            ++frames;
        }
        EXPECT_LT(frames, 5000) << "fling of " << dy;
        expectAligned(reel);
        // The rows are read after a requested stop and one update, so that the list describes the
        // settled picture.
        reel->stop();
        reel->update(1.0f / 60);
        Rows r = shown(reel);
        EXPECT_TRUE((r[1] != 0 && r[0] == 0 && r[2] == 0) || (r[1] == 0 && r[0] != 0 && r[2] != 0))
            << r[0] << "," << r[1] << "," << r[2];
        // Clears the stage so that this reel no longer receives the touches meant for the next
        // one; the fixture still holds the reel itself.
        eng::Director::instance().resetForTests();
    }
}

// Slow flings cover thousands of pixels in fractional steps; the strip must
// stay 120 apart through every wrap so the rows keep reading right.
TEST_F(ReelFixture, RepeatedFlingsKeepTheStripTogether) {
    TVRPlayLayer* reel = makeReel(LEVEL_PIRATES);
    stage(reel);
    const eng::Vec2 at = windowCentre(reel);
    for (int n = 0; n < 12; ++n) {
        // Directions alternate and distances grow from 70 to 213 px, so the strip is wrapped both
        // upwards and downwards.
        const float dy = (n % 2 ? -1.0f : 1.0f) * (70.0f + 13.0f * n);
        events().injectTouchBegan(1, at);
        reel->update(1.0f / 60);
        eng::Clock::advance(20000);
        events().injectTouchEnded(1, at + eng::Vec2(0, dy));
        for (int f = 0; f < 5000 && (reel->getFlingVelocity() != 0 || reel->getCreepDirection() != 0); ++f)
            reel->update(1.0f / 60);
        expectAligned(reel);
    }
    reel->stop();
    reel->update(1.0f / 60);
    Rows r = shown(reel);
    EXPECT_TRUE((r[1] != 0 && r[0] == 0 && r[2] == 0) || (r[1] == 0 && r[0] != 0 && r[2] != 0));
}

TEST_F(ReelFixture, ASecondTouchWhileOneIsDownIsIgnored) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    stage(reel);
    // A second touch while the first is down is accepted and ignored.
    events().injectTouchBegan(1, windowCentre(reel));
    events().injectTouchBegan(2, windowCentre(reel));
    events().injectTouchEnded(2, windowCentre(reel) + eng::Vec2(0, 200));
    // Touch 2 was released 200 px away, which must not be taken as the end of touch 1.
    EXPECT_EQ(reel->getFlingVelocity(), 0);
    // Touch 1 is still down, but the reel is not spinning; the flag rose in the test above where a
    // touch met a spinning reel.
    EXPECT_FALSE(TVRPlayLayer::isTouchDown);
}

// The text is one "x,y;" entry per symbol in strip order, so symbol 1 stopped on the top row makes
// it start with the window's centre and 180.
TEST_F(ReelFixture, RestoreTextRoundTrip) {
    TVRPlayLayer* reel = makeReel(LEVEL_CLASSIC);
    spinTo(reel, 1, 0);
    std::string text = reel->getRestoreString()->str();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), ';');
    const float cx = reel->getReelWindow()->getContentSize().width / 2;
    char first[32];
    std::snprintf(first, sizeof first, "%g,180;", cx);
    EXPECT_EQ(text.substr(0, text.find(';') + 1), first);

    TVRPlayLayer* other = makeReel(LEVEL_CLASSIC, 2);
    other->loadRestorePoint(eng::String::create(text));
    EXPECT_EQ(other->getRestoreString()->str(), text);

    // Floats are written short, and read back truncated to whole numbers.
    reel->getSymbolSprites()[0]->setPosition(66, -60);
    reel->getSymbolSprites()[1]->setPosition(12.5f, 100.25f);
    reel->getSymbolSprites()[2]->setPosition(-0.75f, 1234567.0f);
    std::string odd = reel->getRestoreString()->str();
    // Six significant digits are kept, which turns 1234567 into 1.23457e+06; rfind from position 0
    // tests for a prefix.
    EXPECT_EQ(odd.rfind("66,-60;12.5,100.25;-0.75,1.23457e+06;", 0), 0u) << odd;
    other->loadRestorePoint(eng::String::create(odd));
    // Reading stops at the decimal point: 12.5 becomes 12, 100.25 becomes 100 and -0.75 becomes 0.
    EXPECT_EQ(other->getSymbolSprites()[1]->getPosition(), eng::Vec2(12, 100));
    EXPECT_EQ(other->getSymbolSprites()[2]->getPosition(), eng::Vec2(0, 1));  // "1.23457e+06" reads 1
}

TEST_F(ReelFixture, RestoreFromShortOrDamagedTextsKeepsTheRest) {
    TVRPlayLayer* reel = makeReel(LEVEL_PIRATES);
    const std::string built = reel->getRestoreString()->str();
    reel->loadRestorePoint(nullptr);
    EXPECT_EQ(reel->getRestoreString()->str(), built);
    reel->loadRestorePoint(eng::String::create(""));
    EXPECT_EQ(reel->getRestoreString()->str(), built);

    // A home reel's eight entries move the first eight symbols only.
    TVRPlayLayer* home = makeReel(LEVEL_HOME);
    spinTo(home, 2, 1);
    reel->loadRestorePoint(home->getRestoreString());
    for (size_t k = 0; k < 8; ++k)
        EXPECT_EQ(reel->getSymbolSprites()[k]->getPosition(), home->getSymbolSprites()[k]->getPosition());
    // Symbols past the end of the text stay where they were built.
    for (size_t k = 8; k < 13; ++k) EXPECT_EQ(reel->getSymbolSprites()[k]->getPositionY(), 120.0f * k);

    testing_support::LogCapture log;
    // Entries are matched to symbols by place, and unreadable ones still count: "garbage" leaves
    // symbol 2 alone, the empty entry takes the third place, and "5,6,7" goes to symbol 4, which
    // uses its first two numbers.
    reel->loadRestorePoint(eng::String::create("1,2;garbage;;5,6,7;"));
    EXPECT_EQ(reel->getSymbolSprites()[0]->getPosition(), eng::Vec2(1, 2));
    EXPECT_EQ(reel->getSymbolSprites()[1]->getPosition(), home->getSymbolSprites()[1]->getPosition());
    EXPECT_EQ(reel->getSymbolSprites()[3]->getPosition(), eng::Vec2(5, 6));
    EXPECT_TRUE(log.contains("REEL: restore text"));
}

TEST_F(ReelFixture, ElapsedMillis) {
    TVRPlayLayer::TimeStamp a{10, 500000}, b{12, 250}, c{10, 500000};
    // From 10.500000 s to 12.000250 s is 1.50025 s; the microsecond part goes down here, so the
    // difference has to borrow from the seconds. A null stamp on either side gives 0.
    EXPECT_DOUBLE_EQ(TVRPlayLayer::elapsedMillis(&a, &b), 1500.25);
    EXPECT_DOUBLE_EQ(TVRPlayLayer::elapsedMillis(&a, &c), 0);
    EXPECT_EQ(TVRPlayLayer::elapsedMillis(nullptr, &b), 0);
    EXPECT_EQ(TVRPlayLayer::elapsedMillis(&a, nullptr), 0);
}

// Creation still returns a reel, only with an empty strip, so callers get a non-null object whose
// calls must all cope with having no symbols.
TEST_F(ReelFixture, AReelWithoutConfigurationDoesNothing) {
    testing_support::LogCapture log;
    TVRPlayLayer* reel = TVRPlayLayer::create(LEVEL_CLASSIC, 1, nullptr);
    ASSERT_NE(reel, nullptr);
    EXPECT_TRUE(reel->getSymbolSprites().empty());
    reel->spin();
    reel->update(1.0f / 60);
    reel->intoBright(1, 3, LEVEL_CLASSIC);
    EXPECT_EQ(reel->getRestoreString()->str(), "");
    EXPECT_EQ(reel->getElemIDByIndex(1), 0);
    EXPECT_TRUE(log.contains("REEL: no configuration"));
}

TEST_F(ReelFixture, AReelWithAnEmptyStripStillEndsItsSpin) {
    // A machine list that is missing or damaged leaves the strip empty; the
    // machine screen waits for every reel to report it stopped before it settles.
    // The names and positions are read once for the whole process: from the
    // shipped set, before the lists go, so no later test meets an empty mapping.
    TVRResourceManager::defaultResourceManager();
    testing_support::TempDir empty;
    const std::vector<std::string> saved = eng::FileUtils::instance().searchPaths();
    // The search paths point at the empty directory just while this configuration is read, and go
    // back before the reel is built.
    eng::FileUtils::instance().setSearchPaths({empty.path()});
    eng::RefPtr<TVRConfig> broken = rules_test::ShippedAssets::config();
    eng::FileUtils::instance().setSearchPaths(saved);
    testing_support::LogCapture quiet;
    eng::RefPtr<TVRPlayLayer> reel = TVRPlayLayer::create(LEVEL_CLASSIC, 1, broken.get());
    ASSERT_NE(reel, nullptr);
    ASSERT_TRUE(reel->getSymbolSprites().empty());
    reel->setSpinTime(0.5f);
    reel->setshowElmeIndex(3);
    reel->setshowPosIndex(1);
    reel->spin();
    // 120 steps are 2 s, well beyond the 0.5 s spin time and its random extra of under 0.2 s.
    EXPECT_TRUE(runUntilStopped(reel.get(), 120)) << "the spin never ends";
    EXPECT_EQ(shown(reel.get()), (Rows{0, 0, 0}));
}
