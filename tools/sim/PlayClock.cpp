/*
 * Adds the reels' running time to the longer of the count-up and the flashes, which run side by
 * side.
 */
#include "PlayClock.h"

#include <algorithm>

namespace sim {

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kCountUpLimit = 1.0;
constexpr double kFlashSeconds = 2.0;
}  // namespace

double spinSeconds(float lastReelSpinTime, const rules::SpinPlay& spin) {
    const double reels = static_cast<double>(lastReelSpinTime) + static_cast<double>(spin.extraTime[2]);
    double countUp = 0;
    // A win of 30 takes 0.5 s. From 61 coins on it stays at 61 frames: the one-second limit plus a
    // last frame for the rest.
    if (spin.tally.win > 0) countUp = std::min(spin.tally.win * kFrame, kCountUpLimit + kFrame);
    double flashes = 0;
    if (spin.tally.jackpotFlag) flashes += kFlashSeconds;
    if (spin.tally.freeSpinFlag) flashes += kFlashSeconds;
    return reels + std::max(countUp, flashes);
}

}  // namespace sim
