// tovrana: the desktop program. Plays the game in a window, or headless under
// a script (--headless --script FILE). Exit codes: 0 done, 1 the application
// failed to launch, 2 a bad command line, a failed script, no asset folder, a
// data folder that is no folder, or no display.
#include <SDL.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "desktop/game/GameRegistration.h"
#include "desktop/host/AssetFolder.h"
#include "desktop/host/HeadlessLoop.h"
#include "desktop/host/Host.h"
#include "desktop/host/HostHooks.h"
#include "desktop/host/HostSettings.h"
#include "desktop/host/WindowLoop.h"
#include "desktop/platform/DeviceFacts.h"
#include "desktop/presenter/SdlAudioBackend.h"
#include "desktop/script/ScriptRunner.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

// Mesa's software GL driver (the one under Xvfb) is not built for the thread
// sanitizer and orders its worker threads with futexes it cannot see. Races
// with the driver on a stack are its own (it never calls into our code); the
// driver is unloaded before exit, so it cannot be left out by library.
extern "C" const char* __tsan_default_suppressions() {
    return "race:swrast_dri.so\n";
}

namespace {

int run(desktop::HostSettings settings) {
    std::unique_ptr<desktop::ScriptRunner> script;
    if (!settings.script.empty()) {
        script = std::make_unique<desktop::ScriptRunner>(desktop::scriptCommandTable());
        if (!script->loadFile(settings.script)) {
            std::fprintf(stderr, "%s\n", script->error().c_str());
            return 2;
        }
        // A recorded session starts where its recording did.
        if (script->startOf(settings.clockEpoch, settings.seed, &settings.deviceId))
            settings.hasClock = settings.hasSeed = true;
    }
    // A recording names the device id the session reports (the tracking's UserId).
    if (!settings.record.empty())
        settings.deviceId = desktop::loadOrCreateDeviceId(settings.dataDir, settings.deviceId);
    desktop::Host host(settings);
    if (!host.recordError().empty()) {
        std::fprintf(stderr, "tovrana: --record: %s\n", host.recordError().c_str());
        return 2;
    }
    if (script && host.recorder().isOpen())
        script->setCommandListener(
            [&host](const std::string& name, const desktop::ScriptArgs& args, uint64_t frames) {
                host.recorder().scriptCommand(name, args, frames);
            });
    if (settings.headless) {
        if (!host.launch()) return 1;
        return desktop::runHeadless(host, *script);
    }
    desktop::WindowLoop window(host);
    std::string why;
    if (!window.open(settings.renderer, why)) {
        std::fprintf(stderr,
                     "tovrana: no display to open a window on (%s).\n"
                     "Run it headless instead: tovrana --headless --script FILE (see --help).\n",
                     why.c_str());
        return 2;
    }
    if (auto audio = desktop::SdlAudioBackend::open())
        eng::AudioEngine::instance().setBackend(std::move(audio));
    int code = host.launch() ? window.run(script.get()) : 1;
    host.shutdown();
    eng::AudioEngine::instance().setBackend(nullptr);  // closes the device before SDL goes
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // Each screen decodes its sheets into buffers of a few megabytes and frees
    // them once uploaded. glibc's mmap threshold rises to the largest such
    // buffer freed; from then on they come from the heap, whose top grows by
    // megabytes late in a long run wherever a small allocation stays behind
    // them. A fixed threshold keeps large buffers mapped, given back on free.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    desktop::registerGame();
    desktop::HostSettings settings;
    std::string error;
    if (!desktop::parseHostSettings(argc, argv, settings, error)) {
        std::fprintf(stderr, "tovrana: %s\n%s", error.c_str(), desktop::hostUsage().c_str());
        return 2;
    }
    if (settings.help) {
        std::printf("%s", desktop::hostUsage().c_str());
        return 0;
    }
    if (settings.headless && settings.script.empty()) {
        std::fprintf(stderr, "tovrana: --headless runs a script: give --script FILE\n%s",
                     desktop::hostUsage().c_str());
        return 2;
    }
    // Without --assets: beside the program as the build tree lays it out,
    // under its install prefix, then the XDG data folders. The build compiles
    // in the first two relations.
    std::string assets;
    if (desktop::findAssetFolder(
            settings.assets,
            desktop::AssetSearch::ofThisProcess(TOVRANA_ASSETS_FROM_PROGRAM, TOVRANA_ASSETS_FROM_BINDIR),
            assets, error)) {
        settings.assets = assets;
    } else {
        std::fprintf(stderr, "tovrana: %s\n", error.c_str());
        return 2;
    }
    // The player record needs a folder it can keep: a regular file under the
    // name would let a whole session play and save nothing.
    if (!settings.dataDir.empty() && !eng::FileUtils::isDirectoryExist(settings.dataDir) &&
        !eng::FileUtils::createDirectories(settings.dataDir)) {
        int why = errno == EEXIST ? ENOTDIR : errno;
        std::fprintf(stderr, "tovrana: --data-dir: \"%s\" is no folder and cannot be made one: %s\n",
                     settings.dataDir.c_str(), std::strerror(why));
        return 2;
    }
    int code = run(settings);
    SDL_Quit();
    return code;
}
