// Fuzzes the reel part of a restore text: a reel of any machine (or of the
// home screen) placed from arbitrary text must then spin, stop and write its
// restore text again in bounded time, whatever positions the text gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "play/TVRPlayLayer.h"
#include "rules/TVRConfig.h"

#ifndef TOVRANA_SOURCE_ASSETS
#error "TOVRANA_SOURCE_ASSETS names the folder of the shipped lists (fuzz/CMakeLists.txt)"
#endif

namespace {

TVRConfig* sharedConfig() {
    static TVRConfig* config = [] {
        eng::FileUtils::instance().setSearchPaths({TOVRANA_SOURCE_ASSETS});
        eng::Clock::setManualSeconds(1760000000);
        return new TVRConfig();
    }();
    return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    if (size < 1) return 0;
    TVRConfig* config = sharedConfig();
    const Level_Index level = static_cast<Level_Index>(LEVEL_HOME + data[0] % 5);
    const std::string part(reinterpret_cast<const char*>(data + 1), size - 1);
    {
        eng::RefPtr<TVRPlayLayer> reel = eng::adopt(new TVRPlayLayer(level, 1 + data[0] / 5 % 3, config));
        if (!reel->init()) std::abort();
        reel->setSpinTime(0.2f);
        reel->loadRestorePoint(eng::String::create(part));
        // Idle frames (the creep to a resting place), then a spin to a stop.
        for (int i = 0; i < 30; ++i) reel->update(1.0f / 60);
        reel->getRestoreString();
        reel->setshowElmeIndex(1);
        reel->setshowPosIndex(1);
        reel->spin();
        int frames = 0;
        while (reel->getIsSpin() && frames < 3000) {
            reel->update(1.0f / 60);
            ++frames;
        }
        if (reel->getIsSpin()) std::abort();  // a reel placed from a text must still stop
        reel->getRestoreString();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
