#pragma once
// Carrying the player's state from the stored-settings service of older
// versions into the data file, once: when the writable directory holds no
// data file yet and the old settings file is there, every value is copied
// under the same key and the settings file is deleted. Main thread, from the
// application object's constructor.
#include <string>

namespace TVRLegacyMigration {

// 1 when an entry whose name contains "GameData_" is under dir (hidden
// entries skipped, subdirectories searched, symbolic links not followed),
// 0 when none is, -1 when dir cannot be opened. Logs every file name it looks at.
int findGamaDataFile(const std::string& dir);

// The whole migration. The old settings file is deleted only when the data
// file was written, so a failed copy is tried again at the next launch.
void copyDateFromStoredSettings();

}  // namespace TVRLegacyMigration

// Clears restore strings older versions left behind, once (the stored
// setting "UpdateNewRun" goes from 1 to 2).
class TVRUpdateVerData {
public:
    void reUpdateVerData();
};
