// Fuzzes the document side of the loader: arbitrary entry text in a sound
// archive. Reads, writes and a save-and-reload round trip must keep the
// written value whatever the text was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"
#include "store/zipUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    zipUtility zip;
    zip.createZipFile("", "");  // no encryption: keeps each run cheap
    zip.addFileToZipWithMemory(reinterpret_cast<const char*>(data), size, "GameData_1_0_0_0.xml");
    if (!zip.closeZipFile()) return 0;

    GameDataOperate doc;
    if (!doc.loadArchiveBytes(zip.archiveBytes(), GameDataSettings::defaultAppId())) return 0;
    doc.getIntegerForKey("coin_current_today", 500);
    doc.getDoubleForKey("ratio", 0.0);
    doc.setIntegerForKey("coin_current_today", 777);
    doc.setStringForKey("class_game_states", "a<b&c>\"'");

    // What we print must load again and keep what was written.
    const std::string text = doc.printedDocument();
    zipUtility again;
    again.createZipFile("", "");
    again.addFileToZipWithMemory(text.data(), text.size(), "GameData_1_0_0_0.xml");
    if (!again.closeZipFile()) std::abort();
    GameDataOperate reloaded;
    if (!reloaded.loadArchiveBytes(again.archiveBytes(), GameDataSettings::defaultAppId())) std::abort();
    if (reloaded.getIntegerForKey("coin_current_today", 0) != 777) std::abort();
    if (reloaded.getStringForKey("class_game_states", "") != "a<b&c>\"'") std::abort();
    return 0;
}
