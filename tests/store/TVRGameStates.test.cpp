/*
 * Checks the player record from two sides: through the accessors of TVRGameStates, and as the raw
 * keys and text the shared data manager holds for them. Each test starts on its own empty
 * directory with a manager already open. Where the files matter, a test forgets the manager, opens
 * it again on the same directory and reads through the same states_ object. Several tests lean on
 * the defaults pinned in the first one, such as the high score of 500.
 */
#include "store/TVRGameStates.h"

#include <gtest/gtest.h>

#include "StoreTestSupport.h"
#include "engine/Clock.h"

using namespace store_test;

namespace {

class PlayerRecord : public StoreFixture {
protected:
    void SetUp() override {
        // The base class forgets the manager of the previous test first; open() then configures a
        // new one on this test's directory.
        StoreFixture::SetUp();
        open("1.0");
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a manual time set by one test would
        // otherwise leak into the next.
        eng::Clock::useSystem();
        StoreFixture::TearDown();
    }
    // Looks the manager up on each call, because a reference kept across relaunch() would still
    // mean the forgotten one.
    GameDataMananger& data() { return *GameDataMananger::sharedGameDataMananger(); }
    TVRGameStates states_;
};

}  // namespace

// These are the values the getters give when no key is stored. getcurPlayTime is left out because
// its first read stores the time, which would break the check for an empty directory at the end.
TEST_F(PlayerRecord, FreshRecordDefaults) {
    EXPECT_EQ(states_.getCurrentCoinToday(), 500);
    EXPECT_EQ(states_.getCurrentCoinHistory(), 500);
    EXPECT_EQ(states_.getHeightScores(), 500);
    EXPECT_EQ(states_.getLevel(), 1);
    EXPECT_EQ(states_.getExp(), 0);
    EXPECT_EQ(states_.getPlayCountToday(), 0);
    EXPECT_EQ(states_.getRunCount(), 0);
    EXPECT_EQ(states_.getLastBonusTime(), 0);
    EXPECT_EQ(states_.getClassicAward(), 1000);
    EXPECT_EQ(states_.getFruitAward(), 2400);
    EXPECT_EQ(states_.getAnimalAward(), 4000);
    EXPECT_EQ(states_.getPiratesAward(), 10000);
    for (int rung : {states_.getClassicAwardIndex(), states_.getFruitAwardIndex(),
                     states_.getAnimalAwardIndex(), states_.getPiratesAwardIndex()}) {
        EXPECT_EQ(rung, 1);
    }
    EXPECT_TRUE(states_.getIsMusic());
    EXPECT_TRUE(states_.getIsShark());
    EXPECT_TRUE(states_.getFirstEnterMain());
    EXPECT_FALSE(states_.getUpdateVer110());
    EXPECT_TRUE(states_.isLevelUnlock(2));  // Classic is always open
    for (int n : {3, 4, 5}) EXPECT_FALSE(states_.isLevelUnlock(n)) << n;
    EXPECT_EQ(states_.loadCurrentGameStates("fruit_game_states"), "");
    EXPECT_TRUE(filesIn(dir_.path()).empty());  // reading writes nothing
}

TEST_F(PlayerRecord, EachAccessorUsesItsOwnKey) {
    // Pairs each setter with the exact key it must write. The spelling is the stored one, so a
    // tidied key here would find nothing and give the -1 fallback.
    struct Int {
        void (TVRGameStates::*set)(int);
        const char* key;
    } ints[] = {
        {&TVRGameStates::setPlayCountToday, "play_count_today"},
        {&TVRGameStates::setCoinWinLoseToday, "coin_winlose_today"},
        {&TVRGameStates::setCurrentCoinToday, "coin_current_today"},
        {&TVRGameStates::setFreeSpinToday, "feespin_today"},
        {&TVRGameStates::setJackpotToday, "jackpot_today"},
        {&TVRGameStates::setPlayCountHistory, "play_count_history"},
        {&TVRGameStates::setCoinWinLoseHistory, "coin_losewin_history"},
        {&TVRGameStates::setCurrentCoinHistory, "coin_current_history"},
        {&TVRGameStates::setFreeSpinHistory, "freespin_history"},
        {&TVRGameStates::setJackpotHistory, "jackpot_history"},
        {&TVRGameStates::setRunCount, "RunCount"},
        {&TVRGameStates::setExp, "exp_current"},
        {&TVRGameStates::setClassicAward, "ClassicAwardCount"},
        {&TVRGameStates::setFruitAward, "FruitAwardCount"},
        {&TVRGameStates::setAnimalAward, "AnimalAwardCount"},
        {&TVRGameStates::setPiratesAward, "PiratesAwardCount"},
        {&TVRGameStates::setClassicIncome, "ClassicIncome"},
        {&TVRGameStates::setFruitIncome, "FruitIncome"},
        {&TVRGameStates::setAnimalIncome, "AnimalIncome"},
        {&TVRGameStates::setPiratesIncome, "PiratesIncome"},
        {&TVRGameStates::setClassicAwardIndex, "ClassicAwardIndex"},
        {&TVRGameStates::setFruitAwardIndex, "FruitAwardIndex"},
        {&TVRGameStates::setAnimalAwardIndex, "AnimalAwardIndex"},
        {&TVRGameStates::setPiratesAwardIndex, "PiratesAwardIndex"},
    };
    int value = 1000;
    // All setters run before the first read, each with its own number (1001 for the first row,
    // 1024 for the last). Two setters sharing a key would overwrite each other and fail below.
    for (const auto& i : ints) (states_.*i.set)(++value);
    value = 1000;
    for (const auto& i : ints) EXPECT_EQ(data().getIntegerForKey(i.key, -1), ++value) << i.key;

    struct Bool {
        void (TVRGameStates::*set)(bool);
        bool (TVRGameStates::*get)() const;
        const char* key;
    } bools[] = {
        {&TVRGameStates::setFirstEnterMain, &TVRGameStates::getFirstEnterMain, "FirstEnterMain"},
        {&TVRGameStates::setIsMusic, &TVRGameStates::getIsMusic, "MusicFlag"},
        {&TVRGameStates::setIsShark, &TVRGameStates::getIsShark, "SharkFlag"},
    };
    // These flags default to true, so false proves that a value was really stored. It is kept as
    // the word "false", not as a number.
    for (const auto& b : bools) {
        (states_.*b.set)(false);
        EXPECT_EQ(data().getStringForKey(b.key, ""), "false") << b.key;
        EXPECT_FALSE((states_.*b.get)()) << b.key;
    }

    // The record survives a relaunch through the files alone.
    relaunch();
    open("1.0");
    // The expected numbers follow from the row's place in the table: setFruitAward is the 14th
    // row, hence 1014. Inserting or moving rows shifts them.
    EXPECT_EQ(states_.getFruitAward(), 1014);
    EXPECT_EQ(states_.getClassicAward(), 1013);
    EXPECT_EQ(states_.getPiratesAwardIndex(), 1024);
    EXPECT_FALSE(states_.getIsMusic());
}

// The bonus and day times past 2038 keep all their bits, on disk too, as
// the decimal text the 32-bit writer gave for earlier times (which older
// builds read as before).
TEST_F(PlayerRecord, TimesPast2038KeepTheirValue) {
    // The list straddles the signed 32-bit limit, 2147483647. With t at that limit, the play time
    // t + 1 is already 2147483648, so the two keys cross it at different entries.
    const int64_t times[] = {1766620800, 2147483647, 2147483700, 4102444800, int64_t(1) << 40};
    for (int64_t t : times) {
        states_.setLastBonusTime(t);
        states_.setcurPlayTime(t + 1);
        EXPECT_EQ(data().getStringForKey("last_bonus_time", ""), std::to_string(t));
        // Reopening makes the getters below read the value back from disk instead of from the old
        // manager's memory.
        relaunch();
        open("1.0");
        EXPECT_EQ(states_.getLastBonusTime(), t);
        EXPECT_EQ(states_.getcurPlayTime(), t + 1);
        // The integer getter is compared just for times that fit in 32 bits, here the first two;
        // the limit itself still counts.
        if (t <= INT32_MAX) {
            EXPECT_EQ(data().getIntegerForKey("last_bonus_time", 0), t);
        }
    }
}

TEST_F(PlayerRecord, DayStartIsStoredOnFirstRead) {
    // With the clock under manual control, the second read comes exactly 3600 seconds after the
    // first. It still has to give 1700000000, so the first read must have stored its answer.
    eng::Clock::setManualSeconds(1700000000);
    EXPECT_EQ(states_.getcurPlayTime(), 1700000000);
    eng::Clock::advanceSeconds(3600);
    EXPECT_EQ(states_.getcurPlayTime(), 1700000000);
    EXPECT_EQ(data().getIntegerForKey("curPlayTime", 0), 1700000000);
}

// A score must beat the current best to be stored. 400 loses to the default 500 and leaves neither
// key nor file, 501 wins, and a repeated 501 or a later 10 changes nothing.
TEST_F(PlayerRecord, HighScoreOnlyRises) {
    states_.setHeightScores(400);
    EXPECT_EQ(data().getIntegerForKey("height_scores", -1), -1);  // nothing written
    EXPECT_TRUE(filesIn(dir_.path()).empty());
    states_.setHeightScores(501);
    EXPECT_EQ(states_.getHeightScores(), 501);
    states_.setHeightScores(501);
    states_.setHeightScores(10);
    EXPECT_EQ(states_.getHeightScores(), 501);
}

// Reaching a level opens the machines up to that number: level 3 opens 3 but not 4, and the jump
// to 6 opens 4 and 5 as well. The unlocks are stored flags of their own, so dropping to level 1
// leaves them set, and it takes setLevelUnlock with false to close one.
TEST_F(PlayerRecord, LevelsUnlockMachinesAndNeverLockThemAgain) {
    states_.setLevel(3);
    EXPECT_TRUE(states_.isLevelUnlock(3));
    EXPECT_FALSE(states_.isLevelUnlock(4));
    EXPECT_FALSE(states_.isLevelUnlock(5));
    EXPECT_EQ(data().getStringForKey("game_states_unlcok3", ""), "true");
    states_.setLevel(6);
    for (int n : {3, 4, 5}) EXPECT_TRUE(states_.isLevelUnlock(n)) << n;
    states_.setLevel(1);
    EXPECT_EQ(states_.getLevel(), 1);
    for (int n : {3, 4, 5}) EXPECT_TRUE(states_.isLevelUnlock(n)) << n;
    states_.setLevelUnlock(4, false);
    EXPECT_FALSE(states_.isLevelUnlock(4));
}

// This flag is stored as "1" or "0", unlike the music and shark flags, so the raw text is checked
// as well as the getter.
TEST_F(PlayerRecord, UpdateFlagIsStoredAsNumberAndRestoreStringsAsText) {
    states_.setUpdateVer110(true);
    EXPECT_EQ(data().getStringForKey("UpdateVer110", ""), "1");
    EXPECT_TRUE(states_.getUpdateVer110());
    states_.setUpdateVer110(false);
    EXPECT_EQ(data().getStringForKey("UpdateVer110", ""), "0");
    EXPECT_FALSE(states_.getUpdateVer110());

    // The commas, semicolons and bars must come back unchanged, and saving under one name must
    // leave the other name empty.
    states_.saveCurrentGameStates("pirates_game_states", "3,1;2,5;0,0|15|5");
    EXPECT_EQ(states_.loadCurrentGameStates("pirates_game_states"), "3,1;2,5;0,0|15|5");
    EXPECT_EQ(states_.loadCurrentGameStates("animal_game_states"), "");
}

TEST_F(PlayerRecord, ANewStatisticsDayClearsTodaysCountsAndKeepsTheAllTimeOnes) {
    const int64_t start = 1700000000;
    states_.setcurPlayTime(static_cast<int>(start));
    // Gives the daily counts values other than zero, so that a cleared count can be told from one
    // never set.
    auto play = [&] {
        states_.setPlayCountToday(7);
        states_.setCoinWinLoseToday(-30);
        states_.setFreeSpinToday(2);
        states_.setJackpotToday(1);
        states_.setJackpotHistory(4);
        states_.setPlayCountHistory(70);
    };
    play();
    // One second short of a day changes nothing; at exactly 86400 seconds the day rolls and its
    // start moves to the time passed in.
    states_.rollStatsDay(start + 86399);
    EXPECT_EQ(states_.getcurPlayTime(), start);
    EXPECT_EQ(states_.getJackpotToday(), 1) << "the day is not over yet";
    states_.rollStatsDay(start + 86400);
    EXPECT_EQ(states_.getcurPlayTime(), start + 86400);
    const rules::StatsRecord r = states_.statsRecord();
    EXPECT_EQ(r.playCountToday, 0);
    EXPECT_EQ(r.coinWinLoseToday, 0);
    EXPECT_EQ(r.freeSpinToday, 0);
    EXPECT_EQ(r.jackpotToday, 0);
    EXPECT_EQ(r.jackpotHistory, 4);
    EXPECT_EQ(r.playCountHistory, 70);
    // The coin balance is not a daily count: the record carries the same figure as
    // getCurrentCoinToday.
    EXPECT_EQ(r.coins, states_.getCurrentCoinToday());
}
