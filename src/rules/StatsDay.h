#pragma once
// The statistics day: today's figures start again once a whole day has
// passed since the stored day start; the new day starts at that moment, not
// at midnight. Times are whole seconds since the Unix epoch.
#include <cstdint>

namespace rules {

constexpr int64_t kStatsDaySeconds = 86400;

// True when at least 86 400 s have passed since dayStart. A clock set back
// before dayStart by up to a day does not roll over; one that is more than a
// day behind dayStart (the day was started by a clock running ahead, a year,
// say, and since put right) does, or "today" would last until the clock
// caught up.
bool statsDayOver(int64_t dayStart, int64_t now);

// Today's statistics as the player record keeps them.
struct StatsToday {
    int64_t dayStart = 0;  // curPlayTime
    int playCount = 0;
    int coinWinLose = 0;
    int freeSpins = 0;
    int jackpots = 0;
};

// Today's statistics at now: once the day is over (statsDayOver) every count
// starts again at 0 and the new day at now; before that, unchanged. The
// launch and the statistics dialog both roll the day with this.
StatsToday rollStatsDay(const StatsToday& today, int64_t now);

}  // namespace rules
