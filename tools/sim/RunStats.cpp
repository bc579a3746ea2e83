/*
 * Puts wins into size buckets, adds the counts of separate visits together, and derives the
 * return, its interval and the spread from those sums. Nothing derived is stored, so the figures
 * can be asked for before or after a merge.
 */
#include "RunStats.h"

#include <cmath>

namespace sim {

int winBucket(int64_t win, int64_t stake) {
    if (win <= 0) return 0;
    if (stake <= 0) stake = 1;
    // Counts whole quarter stakes; their bit width picks the bucket. A win of 3 on a stake of 2
    // gives q = 6, width 3 and bucket 4, which covers 1 to 2 stakes.
    uint64_t q = static_cast<uint64_t>(win) * 4 / static_cast<uint64_t>(stake);
    int width = 0;
    while (q) {
        ++width;
        q >>= 1;
    }
    int b = 1 + width;
    return b < kWinBuckets ? b : kWinBuckets - 1;
}

double winBucketLow(int b) {
    if (b < 2) return 0.0;
    return std::ldexp(1.0, b - 2) / 4.0;
}

// The trace is left out, because its checkpoints count from the start of their own visit.
void RunStats::merge(const RunStats& o) {
    spins += o.spins;
    paidSpins += o.paidSpins;
    staked += o.staked;
    won += o.won;
    hits += o.hits;
    freeSpinSpins += o.freeSpinSpins;
    freeSpinsGranted += o.freeSpinsGranted;
    jackpots += o.jackpots;
    forced += o.forced;
    for (int r = 0; r < 8; ++r) forcedByRung[r] += o.forcedByRung[r];
    if (o.largestWin > largestWin) largestWin = o.largestWin;
    levelsGained += o.levelsGained;
    playSeconds += o.playSeconds;
    sumResult += o.sumResult;
    sumResult2 += o.sumResult2;
    for (int b = 0; b < kWinBuckets; ++b) winBuckets[b] += o.winBuckets[b];
    batches.insert(batches.end(), o.batches.begin(), o.batches.end());
}

double RunStats::rtp() const {
    return staked > 0 ? static_cast<double>(won) / static_cast<double>(staked) : 0.0;
}

double RunStats::rtpHalfWidth95() const {
    const size_t n = batches.size();
    if (n < 2 || staked <= 0) return -1.0;
    const double r = rtp();
    const double meanStake = static_cast<double>(staked) / static_cast<double>(n);
    double sum2 = 0;
    for (const Batch& b : batches) {
        // Compares a batch with what its own stake returns at the overall rate, since free spins
        // make batches stake unequal amounts.
        double d = static_cast<double>(b.won) - r * static_cast<double>(b.staked);
        sum2 += d * d;
    }
    const double var = sum2 / (static_cast<double>(n) * static_cast<double>(n - 1)) / (meanStake * meanStake);
    return 1.96 * std::sqrt(var);
}

double RunStats::volatility() const {
    if (spins < 2) return 0.0;
    const double n = static_cast<double>(spins);
    const double mean = sumResult / n;
    const double var = (sumResult2 - n * mean * mean) / (n - 1);
    return var > 0 ? std::sqrt(var) : 0.0;
}

}  // namespace sim
