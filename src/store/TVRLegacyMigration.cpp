#include "store/TVRLegacyMigration.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/StoredSettings.h"
#include "store/GameDataMananger.h"

namespace {

// Deep enough for any real data directory, and a stop for odd trees.
constexpr int kMaxDepth = 16;

int search(const std::string& dir, int depth) {
    DIR* d = opendir(dir.c_str());
    if (!d) return -1;
    int found = 0;
    while (struct dirent* entry = readdir(d)) {
        const char* name = entry->d_name;
        if (name[0] == '.') continue;
        std::string path = dir + "/" + name;
        struct stat st;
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

// The values older versions kept, in the order they are copied. "curPlayTime"
// (default: now) sits between the history and the flags and is handled apart.
const IntKey kIntsBeforeTime[] = {
    {"play_count_today", 0},     {"coin_winlose_today", 0},     {"coin_current_today", 500},
    {"feespin_today", 0},        {"jackpot_today", 0},          {"play_count_history", 0},
    {"coin_losewin_history", 0}, {"coin_current_history", 500}, {"freespin_history", 0},
    {"jackpot_history", 0},
};
const IntKey kIntsAfterFlag[] = {
    {"RunCount", 0},           {"last_bonus_time", 0},     {"exp_current", 0},
    {"level_current", 1},      {"height_scores", 500},     {"ClassicAwardCount", 1000},
    {"FruitAwardCount", 2400}, {"AnimalAwardCount", 4000}, {"PiratesAwardCount", 10000},
    {"ClassicAwardIndex", 1},  {"FruitAwardIndex", 1},     {"AnimalAwardIndex", 1},
    {"PiratesAwardIndex", 1},  {"ClassicIncome", 0},       {"FruitIncome", 0},
    {"AnimalIncome", 0},       {"PiratesIncome", 0},       {"UpdateVer110", 0},
};
const char* const kStaleRestoreKeys[] = {"class_game_states", "fruit_game_states", "animal_game_states",
                                         "pirates_game_states", "classic_game_states"};
const char* const kRestoreKeys[] = {"menu_game_states", "class_game_states", "fruit_game_states",
                                    "animal_game_states", "pirates_game_states"};

}  // namespace

int TVRLegacyMigration::findGamaDataFile(const std::string& dir) {
    return search(dir, 0);
}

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
    if (findGamaDataFile(writable) == 1) return;
    eng::StoredSettings& old = eng::StoredSettings::instance();
    if (!old.backingFileExists()) return;
    eng::log("MIGRATE: copying the stored settings of an older version into the data file");

    TVRUpdateVerData().reUpdateVerData();

    GameDataMananger* data = GameDataMananger::sharedGameDataMananger();
    for (const IntKey& k : kIntsBeforeTime) data->setIntegerForKey(k.key, old.getInt(k.key, k.def));
    data->setInt64ForKey("curPlayTime",
                         old.hasKey("curPlayTime") ? old.getInt("curPlayTime") : eng::Clock::nowSeconds());
    data->setBoolForKey("FirstEnterMain", old.getBool("FirstEnterMain", true));
    for (const IntKey& k : kIntsAfterFlag) data->setIntegerForKey(k.key, old.getInt(k.key, k.def));
    data->setBoolForKey("MusicFlag", old.getBool("MusicFlag", true));
    data->setBoolForKey("SharkFlag", old.getBool("SharkFlag", true));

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
