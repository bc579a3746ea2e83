/*
 * Reads and writes the player's counters, flags and screen texts as keys of the shared data file.
 * The accessors go through data(), which fetches the manager on each call, so two instances see
 * the same values; an instance itself holds nothing but the bonus timeline. Most pairs pass the
 * value straight through, but a missing day start is written on reading, the high score only
 * rises, and setting the level also opens machines. rollStatsDay and statsRecord are built on
 * these accessors.
 */
#include "store/TVRGameStates.h"

#include "engine/Clock.h"
#include "rules/MachineFacts.h"
#include "rules/StatsDay.h"
#include "store/GameDataMananger.h"

TVRGameStates* TVRGameStates::create() {
    auto* s = new TVRGameStates();
    s->autorelease();
    return s;
}

// Static with a non-const result, so that the const getters can use it too.
GameDataMananger& TVRGameStates::data() {
    return *GameDataMananger::sharedGameDataMananger();
}

int TVRGameStates::getPlayCountToday() const {
    return data().getIntegerForKey(kKeyPlayCountToday, kDefaultPlayCountToday);
}
void TVRGameStates::setPlayCountToday(int value) {
    data().setIntegerForKey(kKeyPlayCountToday, value);
}

int TVRGameStates::getCoinWinLoseToday() const {
    return data().getIntegerForKey(kKeyCoinWinLoseToday, kDefaultCoinWinLoseToday);
}
void TVRGameStates::setCoinWinLoseToday(int value) {
    data().setIntegerForKey(kKeyCoinWinLoseToday, value);
}

// Despite the name this is not a per-day count: rollStatsDay carries the balance over. With no key
// stored a new player reads 500, and reading does not store it.
int TVRGameStates::getCurrentCoinToday() const {
    return data().getIntegerForKey(kKeyCurrentCoinToday, kDefaultCurrentCoinToday);
}
void TVRGameStates::setCurrentCoinToday(int value) {
    data().setIntegerForKey(kKeyCurrentCoinToday, value);
}

int TVRGameStates::getFreeSpinToday() const {
    return data().getIntegerForKey(kKeyFreeSpinToday, kDefaultFreeSpinToday);
}
void TVRGameStates::setFreeSpinToday(int value) {
    data().setIntegerForKey(kKeyFreeSpinToday, value);
}

int TVRGameStates::getJackpotToday() const {
    return data().getIntegerForKey(kKeyJackpotToday, kDefaultJackpotToday);
}
void TVRGameStates::setJackpotToday(int value) {
    data().setIntegerForKey(kKeyJackpotToday, value);
}

int TVRGameStates::getPlayCountHistory() const {
    return data().getIntegerForKey(kKeyPlayCountHistory, kDefaultPlayCountHistory);
}
void TVRGameStates::setPlayCountHistory(int value) {
    data().setIntegerForKey(kKeyPlayCountHistory, value);
}

// The stored name says losewin here and winlose in today's key. Both spellings belong to the saved
// data; changing either would make existing values read as the default.
int TVRGameStates::getCoinWinLoseHistory() const {
    return data().getIntegerForKey(kKeyCoinWinLoseHistory, kDefaultCoinWinLoseHistory);
}
void TVRGameStates::setCoinWinLoseHistory(int value) {
    data().setIntegerForKey(kKeyCoinWinLoseHistory, value);
}

int TVRGameStates::getCurrentCoinHistory() const {
    return data().getIntegerForKey(kKeyCurrentCoinHistory, kDefaultCurrentCoinHistory);
}
void TVRGameStates::setCurrentCoinHistory(int value) {
    data().setIntegerForKey(kKeyCurrentCoinHistory, value);
}

int TVRGameStates::getFreeSpinHistory() const {
    return data().getIntegerForKey(kKeyFreeSpinHistory, kDefaultFreeSpinHistory);
}
void TVRGameStates::setFreeSpinHistory(int value) {
    data().setIntegerForKey(kKeyFreeSpinHistory, value);
}

int TVRGameStates::getJackpotHistory() const {
    return data().getIntegerForKey(kKeyJackpotHistory, kDefaultJackpotHistory);
}
void TVRGameStates::setJackpotHistory(int value) {
    data().setIntegerForKey(kKeyJackpotHistory, value);
}

bool TVRGameStates::getFirstEnterMain() const {
    return data().getBoolForKey(kKeyFirstEnterMain, kDefaultFirstEnterMain);
}
void TVRGameStates::setFirstEnterMain(bool value) {
    data().setBoolForKey(kKeyFirstEnterMain, value);
}

int TVRGameStates::getRunCount() const {
    return data().getIntegerForKey(kKeyRunCount, kDefaultRunCount);
}
void TVRGameStates::setRunCount(int value) {
    data().setIntegerForKey(kKeyRunCount, value);
}

int64_t TVRGameStates::getLastBonusTime() const {
    return data().getInt64ForKey(kKeyLastBonusTime, kDefaultLastBonusTime);
}
void TVRGameStates::setLastBonusTime(int64_t value) {
    data().setInt64ForKey(kKeyLastBonusTime, value);
}

// Not const, because the timeline keeps state between calls. The arguments are wall seconds,
// steady microseconds and the last payment's seconds, so their order matters.
int64_t TVRGameStates::bonusClockNow() {
    return bonusTimeline_.now(eng::Clock::nowSeconds(), eng::Clock::steadyMicros(), getLastBonusTime());
}

int TVRGameStates::getExp() const {
    return data().getIntegerForKey(kKeyExp, kDefaultExp);
}
void TVRGameStates::setExp(int value) {
    data().setIntegerForKey(kKeyExp, value);
}

int TVRGameStates::getClassicAward() const {
    return data().getIntegerForKey(kKeyClassicAward, kDefaultClassicAward);
}
void TVRGameStates::setClassicAward(int value) {
    data().setIntegerForKey(kKeyClassicAward, value);
}

int TVRGameStates::getFruitAward() const {
    return data().getIntegerForKey(kKeyFruitAward, kDefaultFruitAward);
}
void TVRGameStates::setFruitAward(int value) {
    data().setIntegerForKey(kKeyFruitAward, value);
}

int TVRGameStates::getAnimalAward() const {
    return data().getIntegerForKey(kKeyAnimalAward, kDefaultAnimalAward);
}
void TVRGameStates::setAnimalAward(int value) {
    data().setIntegerForKey(kKeyAnimalAward, value);
}

int TVRGameStates::getPiratesAward() const {
    return data().getIntegerForKey(kKeyPiratesAward, kDefaultPiratesAward);
}
void TVRGameStates::setPiratesAward(int value) {
    data().setIntegerForKey(kKeyPiratesAward, value);
}

int TVRGameStates::getClassicIncome() const {
    return data().getIntegerForKey(kKeyClassicIncome, kDefaultClassicIncome);
}
void TVRGameStates::setClassicIncome(int value) {
    data().setIntegerForKey(kKeyClassicIncome, value);
}

int TVRGameStates::getFruitIncome() const {
    return data().getIntegerForKey(kKeyFruitIncome, kDefaultFruitIncome);
}
void TVRGameStates::setFruitIncome(int value) {
    data().setIntegerForKey(kKeyFruitIncome, value);
}

int TVRGameStates::getAnimalIncome() const {
    return data().getIntegerForKey(kKeyAnimalIncome, kDefaultAnimalIncome);
}
void TVRGameStates::setAnimalIncome(int value) {
    data().setIntegerForKey(kKeyAnimalIncome, value);
}

int TVRGameStates::getPiratesIncome() const {
    return data().getIntegerForKey(kKeyPiratesIncome, kDefaultPiratesIncome);
}
void TVRGameStates::setPiratesIncome(int value) {
    data().setIntegerForKey(kKeyPiratesIncome, value);
}

int TVRGameStates::getClassicAwardIndex() const {
    return data().getIntegerForKey(kKeyClassicAwardIndex, kDefaultClassicAwardIndex);
}
void TVRGameStates::setClassicAwardIndex(int value) {
    data().setIntegerForKey(kKeyClassicAwardIndex, value);
}

int TVRGameStates::getFruitAwardIndex() const {
    return data().getIntegerForKey(kKeyFruitAwardIndex, kDefaultFruitAwardIndex);
}
void TVRGameStates::setFruitAwardIndex(int value) {
    data().setIntegerForKey(kKeyFruitAwardIndex, value);
}

int TVRGameStates::getAnimalAwardIndex() const {
    return data().getIntegerForKey(kKeyAnimalAwardIndex, kDefaultAnimalAwardIndex);
}
void TVRGameStates::setAnimalAwardIndex(int value) {
    data().setIntegerForKey(kKeyAnimalAwardIndex, value);
}

int TVRGameStates::getPiratesAwardIndex() const {
    return data().getIntegerForKey(kKeyPiratesAwardIndex, kDefaultPiratesAwardIndex);
}
void TVRGameStates::setPiratesAwardIndex(int value) {
    data().setIntegerForKey(kKeyPiratesAwardIndex, value);
}

bool TVRGameStates::getIsMusic() const {
    return data().getBoolForKey(kKeyIsMusic, kDefaultIsMusic);
}
void TVRGameStates::setIsMusic(bool value) {
    data().setBoolForKey(kKeyIsMusic, value);
}

bool TVRGameStates::getIsShark() const {
    return data().getBoolForKey(kKeyIsShark, kDefaultIsShark);
}
void TVRGameStates::setIsShark(bool value) {
    data().setBoolForKey(kKeyIsShark, value);
}

// A stored 0 means that no day has begun. The getter then writes the present time, which is why it
// cannot be const, and a later call returns that same moment instead of a moving one.
int64_t TVRGameStates::getcurPlayTime() {
    int64_t stored = data().getInt64ForKey(kKeyCurPlayTime, kDefaultCurPlayTime);
    if (stored != 0) return stored;
    int64_t now = eng::Clock::nowSeconds();
    setcurPlayTime(now);
    return now;
}
void TVRGameStates::setcurPlayTime(int64_t value) {
    data().setInt64ForKey(kKeyCurPlayTime, value);
}

// The stored figures go through the rule and come back as the record to keep. On a first run
// getcurPlayTime stores the clock's time before the argument is looked at, so the day start need
// not equal now.
void TVRGameStates::rollStatsDay(int64_t now) {
    // The values are matched by position, and the four counts are plain ints, so a swapped pair
    // would compile and mix them up.
    const rules::StatsToday today{getcurPlayTime(), getPlayCountToday(), getCoinWinLoseToday(),
                                  getFreeSpinToday(), getJackpotToday()};
    const rules::StatsToday next = rules::rollStatsDay(today, now);
    // An equal start means that the day is not over and there is nothing to write, so repeated
    // calls within one day leave the counts alone.
    if (next.dayStart == today.dayStart) return;
    setcurPlayTime(next.dayStart);
    setPlayCountToday(next.playCount);
    setCoinWinLoseToday(next.coinWinLose);
    setCurrentCoinToday(getCurrentCoinToday());  // the balance key is in every day's record
    setFreeSpinToday(next.freeSpins);
    setJackpotToday(next.jackpots);
}

// Copies the figures as they stand without starting a new day, so a caller that needs today's
// counts to be current calls rollStatsDay first. The coins are the live balance, not the history
// key.
rules::StatsRecord TVRGameStates::statsRecord() const {
    rules::StatsRecord r;
    r.highScore = getHeightScores();
    r.coins = getCurrentCoinToday();
    r.playCountToday = getPlayCountToday();
    r.coinWinLoseToday = getCoinWinLoseToday();
    r.freeSpinToday = getFreeSpinToday();
    r.jackpotToday = getJackpotToday();
    r.playCountHistory = getPlayCountHistory();
    r.coinWinLoseHistory = getCoinWinLoseHistory();
    r.freeSpinHistory = getFreeSpinHistory();
    r.jackpotHistory = getJackpotHistory();
    return r;
}

int TVRGameStates::getHeightScores() const {
    return data().getIntegerForKey(kKeyHeightScores, kDefaultHeightScores);
}
// With 800 stored, 900 replaces it, while 700 and 800 change nothing. With no key stored the
// default of 500 is the bar, so 450 is not written and 501 is.
void TVRGameStates::setHeightScores(int value) {
    if (value > getHeightScores()) data().setIntegerForKey(kKeyHeightScores, value);
}

int TVRGameStates::getLevel() const {
    return data().getIntegerForKey(kKeyLevel, kDefaultLevel);
}
// The level is stored as given, then the unlocks are brought up to it. Code that writes the level
// key directly, as the migration does, skips the second step.
void TVRGameStates::setLevel(int value) {
    data().setIntegerForKey(kKeyLevel, value);
    unlockByLevel(value);
}

// Machines whose unlockLevel is 0 or less are passed over. At level 5 Fruit (2) and Animal (4) get
// their flag and Pirates (6) is left as it is; a flag already set is simply set again.
void TVRGameStates::unlockByLevel(int level) {
    for (const rules::MachineFacts& f : rules::kMachines)
        if (f.unlockLevel > 0 && rules::unlockedByLevel(f.machine, level)) setLevelUnlock(f.machine, true);
}

// Kept as an integer, not a bool, which lets the migration copy the key in its list of ints.
// Anything but 0 reads as true.
bool TVRGameStates::getUpdateVer110() const {
    return data().getIntegerForKey(kKeyUpdateVer110, kDefaultUpdateVer110) != 0;
}
void TVRGameStates::setUpdateVer110(bool value) {
    data().setIntegerForKey(kKeyUpdateVer110, value ? 1 : 0);
}

// The answer for machine 2 is fixed before the data file is asked, so a flag written for 2 has no
// effect. For the others the number is appended to the prefix: 3 gives game_states_unlcok3. That
// spelling is the stored name, and correcting it would lock machines that players have opened.
bool TVRGameStates::isLevelUnlock(int n) const {
    if (n == 2) return true;
    return data().getBoolForKey((kKeyLevelUnlockPrefix + std::to_string(n)).c_str(), false);
}
void TVRGameStates::setLevelUnlock(int n, bool flag) {
    data().setBoolForKey((kKeyLevelUnlockPrefix + std::to_string(n)).c_str(), flag);
}

// The key shares one namespace with the counters and flags, so a text saved under one of their
// names would replace that value.
void TVRGameStates::saveCurrentGameStates(const std::string& key, const std::string& value) {
    data().setStringForKey(key.c_str(), value);
}
std::string TVRGameStates::loadCurrentGameStates(const std::string& key) const {
    return data().getStringForKey(key.c_str(), std::string());
}

bool TVRGameStates::saveNow() {
    return data().commit();
}
