#pragma once
// The player's persistent state: every value is one key of the data file,
// read with its default from the data file's document and written into it.
// Nothing is cached here, so a value written by one screen is seen by every
// other at once. When the data file is saved is the data-file manager's
// write timing: at once for each setter, or, while the game's frame loop
// runs, once at the end of a frame for all of its changes (see
// GameDataMananger.h). Built by the application object without touching the
// data file; the first getter or setter opens it. Main thread only.
#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "rules/BonusClock.h"
#include "rules/MachineFacts.h"
#include "rules/StatsFigures.h"

class GameDataMananger;

class TVRGameStates : public eng::Ref {
public:
    TVRGameStates() = default;
    ~TVRGameStates() override = default;
    // Autoreleased.
    static TVRGameStates* create();

    // Keys and defaults of the data file.
    static constexpr const char* kKeyPlayCountToday = "play_count_today";
    static constexpr const char* kKeyCoinWinLoseToday = "coin_winlose_today";
    static constexpr const char* kKeyCurrentCoinToday = "coin_current_today";
    static constexpr const char* kKeyFreeSpinToday = "feespin_today";
    static constexpr const char* kKeyJackpotToday = "jackpot_today";
    static constexpr const char* kKeyPlayCountHistory = "play_count_history";
    static constexpr const char* kKeyCoinWinLoseHistory = "coin_losewin_history";
    static constexpr const char* kKeyCurrentCoinHistory = "coin_current_history";
    static constexpr const char* kKeyFreeSpinHistory = "freespin_history";
    static constexpr const char* kKeyJackpotHistory = "jackpot_history";
    static constexpr const char* kKeyCurPlayTime = "curPlayTime";
    static constexpr const char* kKeyFirstEnterMain = "FirstEnterMain";
    static constexpr const char* kKeyRunCount = "RunCount";
    static constexpr const char* kKeyLastBonusTime = "last_bonus_time";
    static constexpr const char* kKeyExp = "exp_current";
    static constexpr const char* kKeyLevel = "level_current";
    static constexpr const char* kKeyHeightScores = "height_scores";
    static constexpr const char* kKeyClassicAward = "ClassicAwardCount";
    static constexpr const char* kKeyFruitAward = "FruitAwardCount";
    static constexpr const char* kKeyAnimalAward = "AnimalAwardCount";
    static constexpr const char* kKeyPiratesAward = "PiratesAwardCount";
    static constexpr const char* kKeyClassicIncome = "ClassicIncome";
    static constexpr const char* kKeyFruitIncome = "FruitIncome";
    static constexpr const char* kKeyAnimalIncome = "AnimalIncome";
    static constexpr const char* kKeyPiratesIncome = "PiratesIncome";
    static constexpr const char* kKeyClassicAwardIndex = "ClassicAwardIndex";
    static constexpr const char* kKeyFruitAwardIndex = "FruitAwardIndex";
    static constexpr const char* kKeyAnimalAwardIndex = "AnimalAwardIndex";
    static constexpr const char* kKeyPiratesAwardIndex = "PiratesAwardIndex";
    static constexpr const char* kKeyUpdateVer110 = "UpdateVer110";
    static constexpr const char* kKeyIsMusic = "MusicFlag";
    static constexpr const char* kKeyIsShark = "SharkFlag";
    static constexpr const char* kKeyLevelUnlockPrefix = "game_states_unlcok";
    // The screens' restore texts (saveCurrentGameStates), and the name an
    // older version kept Classic's under.
    static constexpr const char* kKeyHomeRestore = "menu_game_states";
    static constexpr const char* kKeyClassicRestore = "class_game_states";
    static constexpr const char* kKeyFruitRestore = "fruit_game_states";
    static constexpr const char* kKeyAnimalRestore = "animal_game_states";
    static constexpr const char* kKeyPiratesRestore = "pirates_game_states";
    static constexpr const char* kKeyOldClassicRestore = "classic_game_states";

    static constexpr int kDefaultPlayCountToday = 0;
    static constexpr int kDefaultCoinWinLoseToday = 0;
    static constexpr int kDefaultCurrentCoinToday = 500;
    static constexpr int kDefaultFreeSpinToday = 0;
    static constexpr int kDefaultJackpotToday = 0;
    static constexpr int kDefaultPlayCountHistory = 0;
    static constexpr int kDefaultCoinWinLoseHistory = 0;
    static constexpr int kDefaultCurrentCoinHistory = 500;
    static constexpr int kDefaultFreeSpinHistory = 0;
    static constexpr int kDefaultJackpotHistory = 0;
    static constexpr int kDefaultCurPlayTime = 0;
    static constexpr bool kDefaultFirstEnterMain = true;
    static constexpr int kDefaultRunCount = 0;
    static constexpr int kDefaultLastBonusTime = 0;
    static constexpr int kDefaultExp = 0;
    static constexpr int kDefaultLevel = 1;
    static constexpr int kDefaultHeightScores = 500;
    static constexpr int kDefaultClassicAward = rules::factsOf(LEVEL_CLASSIC).startAwardCount;
    static constexpr int kDefaultFruitAward = rules::factsOf(LEVEL_FRUIT).startAwardCount;
    static constexpr int kDefaultAnimalAward = rules::factsOf(LEVEL_ANIMAL).startAwardCount;
    static constexpr int kDefaultPiratesAward = rules::factsOf(LEVEL_PIRATES).startAwardCount;
    static constexpr int kDefaultClassicIncome = 0;
    static constexpr int kDefaultFruitIncome = 0;
    static constexpr int kDefaultAnimalIncome = 0;
    static constexpr int kDefaultPiratesIncome = 0;
    static constexpr int kDefaultClassicAwardIndex = 1;
    static constexpr int kDefaultFruitAwardIndex = 1;
    static constexpr int kDefaultAnimalAwardIndex = 1;
    static constexpr int kDefaultPiratesAwardIndex = 1;
    static constexpr int kDefaultUpdateVer110 = 0;
    static constexpr bool kDefaultIsMusic = true;
    static constexpr bool kDefaultIsShark = true;

    virtual int getPlayCountToday() const;
    virtual void setPlayCountToday(int value);
    virtual int getCoinWinLoseToday() const;
    virtual void setCoinWinLoseToday(int value);
    // The coin balance: what spins cost and wins, bonuses and purchases add to.
    virtual int getCurrentCoinToday() const;
    virtual void setCurrentCoinToday(int value);
    virtual int getFreeSpinToday() const;
    virtual void setFreeSpinToday(int value);
    virtual int getJackpotToday() const;
    virtual void setJackpotToday(int value);
    virtual int getPlayCountHistory() const;
    virtual void setPlayCountHistory(int value);
    virtual int getCoinWinLoseHistory() const;
    virtual void setCoinWinLoseHistory(int value);
    // All-time coin figure, set by the first-run grant and carried over by the migration.
    virtual int getCurrentCoinHistory() const;
    virtual void setCurrentCoinHistory(int value);
    virtual int getFreeSpinHistory() const;
    virtual void setFreeSpinHistory(int value);
    virtual int getJackpotHistory() const;
    virtual void setJackpotHistory(int value);
    // Start of the current statistics day, seconds since the Unix epoch (64
    // bits; stored as the same decimal text, so older builds read the times
    // before 2038). When none is stored, now is stored and returned.
    virtual int64_t getcurPlayTime();
    virtual void setcurPlayTime(int64_t value);
    // Starts a new statistics day at now once the stored one is over
    // (rules::rollStatsDay): today's counts go back to 0. The launch and the
    // statistics dialog both call it.
    void rollStatsDay(int64_t now);
    // The values the statistics dialog shows (rules::statsFigures).
    rules::StatsRecord statsRecord() const;
    // First entry to the home screen since launch.
    virtual bool getFirstEnterMain() const;
    virtual void setFirstEnterMain(bool value);
    virtual int getRunCount() const;
    virtual void setRunCount(int value);
    // Base time of the hourly coin bonus, seconds since the Unix epoch (64
    // bits, stored as the day start is), on the bonus's timeline: a payment
    // stores bonusClockNow().
    virtual int64_t getLastBonusTime() const;
    virtual void setLastBonusTime(int64_t value);
    // Now on the hourly bonus's timeline (rules::BonusTimeline): the wall
    // clock at the first call of this launch (or the last payment when that
    // is later), moved on by the steady clock only. What the bonus's wait is
    // measured with, so setting the device's clock pays nothing early.
    int64_t bonusClockNow();
    virtual int getExp() const;
    virtual void setExp(int value);
    // Writes the level and unlocks by it (unlockByLevel). Lowering the level
    // never takes an unlock back.
    virtual int getLevel() const;
    virtual void setLevel(int value);
    // Opens every machine the machine table opens at this level (Fruit from 2,
    // Animal from 4, Pirates from 6); never closes one.
    void unlockByLevel(int level);
    // High score: the highest coin balance reached. Written only when v is greater.
    virtual int getHeightScores() const;
    virtual void setHeightScores(int value);
    // Per-machine steering counters: award count, income and award rung.
    virtual int getClassicAward() const;
    virtual void setClassicAward(int value);
    virtual int getFruitAward() const;
    virtual void setFruitAward(int value);
    virtual int getAnimalAward() const;
    virtual void setAnimalAward(int value);
    virtual int getPiratesAward() const;
    virtual void setPiratesAward(int value);
    virtual int getClassicIncome() const;
    virtual void setClassicIncome(int value);
    virtual int getFruitIncome() const;
    virtual void setFruitIncome(int value);
    virtual int getAnimalIncome() const;
    virtual void setAnimalIncome(int value);
    virtual int getPiratesIncome() const;
    virtual void setPiratesIncome(int value);
    virtual int getClassicAwardIndex() const;
    virtual void setClassicAwardIndex(int value);
    virtual int getFruitAwardIndex() const;
    virtual void setFruitAwardIndex(int value);
    virtual int getAnimalAwardIndex() const;
    virtual void setAnimalAwardIndex(int value);
    virtual int getPiratesAwardIndex() const;
    virtual void setPiratesAwardIndex(int value);
    // Version-1.1.0 data update done; stored as 1 or 0.
    virtual bool getUpdateVer110() const;
    virtual void setUpdateVer110(bool value);
    // Music and sound effects on (one flag for both).
    virtual bool getIsMusic() const;
    virtual void setIsMusic(bool value);
    // Shake-to-spin on.
    virtual bool getIsShark() const;
    virtual void setIsShark(bool value);

    // Machine n (Level_Index 3, 4 or 5) unlocked; Classic (2) has no key and is
    // always open, so isLevelUnlock(2) is true.
    bool isLevelUnlock(int n) const;
    void setLevelUnlock(int n, bool flag);
    // Restore strings of the screens, under their own keys; "" when absent.
    void saveCurrentGameStates(const std::string& key, const std::string& value);
    std::string loadCurrentGameStates(const std::string& key) const;

    // Saves what has changed and is not on disk yet, now, instead of at the
    // frame's end (a purchase credited, the app going to the background).
    // False when the data file could not be written; the values stay and are
    // tried again.
    bool saveNow();

private:
    static GameDataMananger& data();
    // Not a stored value: the timeline lives as long as this launch.
    rules::BonusTimeline bonusTimeline_;
};
