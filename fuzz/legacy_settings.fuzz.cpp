// Fuzzes the stored-settings file an older version left, as the start-up
// migration reads it into a data folder with no data file yet. Whatever the
// file holds, the migration ends, and a data file it wrote loads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/StoredSettings.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"
#include "store/TVRLegacyMigration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    const std::string dir = fuzz_support::scratchDir() + "legacy/";
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    eng::FileUtils::createDirectories(dir);
    eng::FileUtils::instance().setWritablePath(dir);
    eng::FileUtils::writeFile(dir + eng::StoredSettings::kFileName,
                              std::string(reinterpret_cast<const char*>(data), size));

    GameDataMananger::resetForTesting();
    GameDataSettings settings;
    settings.dataDir = dir;
    settings.durableWrites = false;  // a fuzz run is no power cut; keeps each run cheap
    GameDataMananger::configure(settings);
    TVRLegacyMigration::copyDateFromStoredSettings();

    // A data file the migration wrote must load as the game would load it.
    GameDataMananger* written = GameDataMananger::existingInstance();
    if (written && TVRLegacyMigration::findGamaDataFile(dir) == 1) {
        GameDataMananger::resetForTesting();
        GameDataMananger::configure(settings);
        GameDataMananger* again = GameDataMananger::sharedGameDataMananger();
        if (!again->document()->hasRootElement()) std::abort();
    }
    GameDataMananger::resetForTesting();
    return 0;
}
