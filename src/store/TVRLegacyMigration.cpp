/*
 * Copies an older version's stored settings into the data file. The order is fixed: look for a
 * data file, look for the old settings, clear stale restore texts, copy the values key by key,
 * then search again to learn whether the copy reached the disk. Only after that is the old
 * settings file deleted, so until then it remains the source for another attempt. The directory
 * search is thus both the guard at the start and the proof at the end.
 */
#include "store/TVRLegacyMigration.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace {

// Deep enough for any real data directory, and a stop for odd trees.
constexpr int kMaxDepth = 16;

// A subdirectory that cannot be opened counts as holding no match; only an unreadable top
// directory passes -1 to the caller. A directory's own name is not tested, just the names below
// it.
int search(const std::string& dir, int depth) {
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    int found = 0;
    while (struct dirent* entry = readdir(d)) {
        const char* name = entry->d_name;
        // Also drops . and .., without which the search would descend into itself.
        if (name[0] == '.') continue;
        std::string path = dir + "/" + name;
        struct stat st;
        // lstat describes a link itself, so a link to a directory is not entered and cannot lead
        // the search in circles. Its name is still tested below, as is that of an entry lstat
        // fails on.
        bool isDir = lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (isDir) {
            if (depth < kMaxDepth && search(path, depth + 1) == 1) {
                found = 1;
                break;
            }
            continue;
        }
        eng::log("MIGRATE: looking at %s", name);
        if (std::strstr(name, "GameData_")) {
            found = 1;
            break;
        }
    }
    closedir(d);
    return found;
}

struct IntKey {
    const char* key;
    int def;
};

using S = TVRGameStates;

// The values older versions kept, in the order they are copied. The day's
// start (default: now) sits between the history and the flags and is handled apart.
const IntKey kIntsBeforeTime[] = {
    {S::kKeyPlayCountToday, S::kDefaultPlayCountToday},
    {S::kKeyCoinWinLoseToday, S::kDefaultCoinWinLoseToday},
    {S::kKeyCurrentCoinToday, S::kDefaultCurrentCoinToday},
    {S::kKeyFreeSpinToday, S::kDefaultFreeSpinToday},
    {S::kKeyJackpotToday, S::kDefaultJackpotToday},
    {S::kKeyPlayCountHistory, S::kDefaultPlayCountHistory},
    {S::kKeyCoinWinLoseHistory, S::kDefaultCoinWinLoseHistory},
    {S::kKeyCurrentCoinHistory, S::kDefaultCurrentCoinHistory},
    {S::kKeyFreeSpinHistory, S::kDefaultFreeSpinHistory},
    {S::kKeyJackpotHistory, S::kDefaultJackpotHistory},
};
// These go straight to their keys, past the setters, so copying the level opens no machine.
// UpdateVer110 fits here because its flag is stored as an int.
const IntKey kIntsAfterFlag[] = {
    {S::kKeyRunCount, S::kDefaultRunCount},
    {S::kKeyLastBonusTime, S::kDefaultLastBonusTime},
    {S::kKeyExp, S::kDefaultExp},
    {S::kKeyLevel, S::kDefaultLevel},
    {S::kKeyHeightScores, S::kDefaultHeightScores},
    {S::kKeyClassicAward, S::kDefaultClassicAward},
    {S::kKeyFruitAward, S::kDefaultFruitAward},
    {S::kKeyAnimalAward, S::kDefaultAnimalAward},
    {S::kKeyPiratesAward, S::kDefaultPiratesAward},
    {S::kKeyClassicAwardIndex, S::kDefaultClassicAwardIndex},
    {S::kKeyFruitAwardIndex, S::kDefaultFruitAwardIndex},
    {S::kKeyAnimalAwardIndex, S::kDefaultAnimalAwardIndex},
    {S::kKeyPiratesAwardIndex, S::kDefaultPiratesAwardIndex},
    {S::kKeyClassicIncome, S::kDefaultClassicIncome},
    {S::kKeyFruitIncome, S::kDefaultFruitIncome},
    {S::kKeyAnimalIncome, S::kDefaultAnimalIncome},
    {S::kKeyPiratesIncome, S::kDefaultPiratesIncome},
    {S::kKeyUpdateVer110, S::kDefaultUpdateVer110},
};
// The home text is not in this list, so it is not cleared. The old Classic name is cleared here
// but absent from the list below, so it is not carried over.
const char* const kStaleRestoreKeys[] = {S::kKeyClassicRestore, S::kKeyFruitRestore, S::kKeyAnimalRestore,
                                         S::kKeyPiratesRestore, S::kKeyOldClassicRestore};
const char* const kRestoreKeys[] = {S::kKeyHomeRestore, S::kKeyClassicRestore, S::kKeyFruitRestore,
                                    S::kKeyAnimalRestore, S::kKeyPiratesRestore};

}  // namespace

int TVRLegacyMigration::findGamaDataFile(const std::string& dir) {
    return search(dir, 0);
}

// The marker lives in the old settings and defaults to 1, so a missing one counts as not yet done.
// The texts are cleared in the data file, not in the old settings.
void TVRUpdateVerData::reUpdateVerData() {
    eng::StoredSettings& old = eng::StoredSettings::instance();
    if (old.getInt("UpdateNewRun", 1) != 1) return;
    GameDataMananger* data = GameDataMananger::sharedGameDataMananger();
    for (const char* key : kStaleRestoreKeys) {
        if (!data->getStringForKey(key, "").empty()) data->setStringForKey(key, "");
    }
    old.setInt("UpdateNewRun", 2);
}

void TVRLegacyMigration::copyDateFromStoredSettings() {
    std::string writable = eng::FileUtils::instance().getWritablePath();
    // Only 1 ends the migration; 0 and -1 both go on. The test has to come before the writes
    // below, which could themselves create the file it looks for.
    if (findGamaDataFile(writable) == 1) return;
    eng::StoredSettings& old = eng::StoredSettings::instance();
    if (!old.backingFileExists()) return;
    eng::log("MIGRATE: copying the stored settings of an older version into the data file");

    TVRUpdateVerData().reUpdateVerData();

    GameDataMananger* data = GameDataMananger::sharedGameDataMananger();
    for (const IntKey& k : kIntsBeforeTime) data->setIntegerForKey(k.key, old.getInt(k.key, k.def));
    // hasKey tells a missing time from a stored 0: a missing one becomes now, while 0 is copied,
    // and getcurPlayTime replaces it with the present time when it is read.
    data->setInt64ForKey(S::kKeyCurPlayTime, old.hasKey(S::kKeyCurPlayTime) ? old.getInt(S::kKeyCurPlayTime)
                                                                            : eng::Clock::nowSeconds());
    data->setBoolForKey(S::kKeyFirstEnterMain, old.getBool(S::kKeyFirstEnterMain, S::kDefaultFirstEnterMain));
    for (const IntKey& k : kIntsAfterFlag) data->setIntegerForKey(k.key, old.getInt(k.key, k.def));
    data->setBoolForKey(S::kKeyIsMusic, old.getBool(S::kKeyIsMusic, S::kDefaultIsMusic));
    data->setBoolForKey(S::kKeyIsShark, old.getBool(S::kKeyIsShark, S::kDefaultIsShark));

    for (const char* key : kRestoreKeys) {
        std::string text = old.getString(key, "");
        if (!text.empty()) data->setStringForKey(key, text);
    }

    // Deleting the old file before the data is safely on disk would lose the
    // player's state: keep it and try again next time.
    if (findGamaDataFile(data->dataDirectory()) != 1) {
        eng::log(
            "MIGRATE: the data file could not be written; the old settings are kept for the next launch");
        return;
    }
    if (!old.deleteBackingFile()) {
        eng::log("MIGRATE: could not delete %s; the copy will run again at the next launch",
                 old.backingFilePath().c_str());
    }
}
