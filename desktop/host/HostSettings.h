#pragma once
// The desktop program's command line, and the settings the game reads from
// it later (the tracking address, the data folder …) through
// HostSettings::current().
#include <cstdint>
#include <string>

#include "desktop/presenter/WindowRendererChoice.h"

namespace desktop {

struct HostSettings {
    bool headless = false;
    bool help = false;
    std::string script;   // --script FILE
    std::string record;   // --record FILE: write the session as a replayable script
    std::string dataDir;  // --data-dir DIR: the writable directory (player record)
    // The device id the platform side reports: a replayed recording's, or
    // (when recording) the data folder's, found before the start; "" the folder's.
    std::string deviceId;
    std::string assets;  // --assets DIR: packaged assets, searched first
    std::string shots;   // --shots DIR: where relative screenshot and dump names go
    // --track-url URL: usage-tracking base address ("" = off) over the build's
    // TOVRANA_TRACK_URL; hasTrackUrl tells whether it was given.
    std::string trackUrl;
    bool hasTrackUrl = false;
    bool hasSeed = false;
    long seed = 0;  // --seed N: srand48(N) before start
    bool hasClock = false;
    int64_t clockEpoch = 0;  // --clock EPOCH: manual wall clock, advancing with the frames
    // --ad-banner: draw the stand-in strip where a phone shows its banner ad.
    // Off by default: the desktop has no ads, and the strip covers the bottom
    // row of the screens.
    bool adBanner = false;
    // --renderer auto|gpu|software: what draws the window.
    WindowRendererMode renderer = WindowRendererMode::Auto;

    // The settings of this run (defaults until main stores the parsed ones).
    static HostSettings& current();
};

// Parses argv[1..]. False with a message naming the bad argument.
// "--name VALUE" and "--name=VALUE" both work.
bool parseHostSettings(int argc, const char* const* argv, HostSettings& out, std::string& error);

// The --help text.
std::string hostUsage();

}  // namespace desktop
