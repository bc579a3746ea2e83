// Fuzzes the data-file loader with arbitrary archive bytes: whatever a damaged
// or hostile file holds, loading must fail or succeed cleanly, and a loaded
// document must take reads, writes and printing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "store/GameDataMananger.h"
#include "store/GameDataOperate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    GameDataOperate doc;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (doc.loadArchiveBytes(bytes, GameDataSettings::defaultAppId())) {
        doc.getIntegerForKey("coin_current_today", 500);
        doc.getStringForKey("class_game_states", "");
        doc.getBoolForKey("MusicFlag", true);
        doc.setIntegerForKey("coin_current_today", 501);
        doc.setStringForKey("class_game_states", "1,2;3");
        doc.printedDocument();
    }
    return 0;
}
