#pragma once
// How long a spin keeps the machine screen busy when the player presses spin
// again as soon as it is idle: the third reel's spin time and its random extra
// time (the reels stop left to right), then the longer of the win's count-up
// (a coin per 1/60 s frame, the rest after one second) and the award flashes
// (2 s for the jackpot, 2 s for a free-spin award). An estimate for session
// figures; nothing in play reads it.
#include "rules/SpinPlay.h"

namespace sim {

double spinSeconds(float lastReelSpinTime, const rules::SpinPlay& spin);

}  // namespace sim
