/*
 * Sorts wins into size buckets, adds up the counters of separately played runs and turns the
 * totals into return, spread and confidence interval. Runs are counted apart and combined by
 * merge, so the derived figures need nothing but sums and the lists of batches and streams. The
 * interval relies on those lists covering the whole run: their won and staked have to add up to
 * the run's own totals.
 */
#include "RunStats.h"

#include <cmath>

namespace sim {

int winBucket(int64_t win, int64_t stake) {
    if (win <= 0) return 0;
    if (stake <= 0) stake = 1;
    // Quarter stakes, rounded down, then the bit width of that number. A win of 100 on a stake of
    // 100 gives q = 4, width 3 and bucket 4, whose lower edge is 2^2 / 4 = 1 stake.
    uint64_t q = static_cast<uint64_t>(win) * 4 / static_cast<uint64_t>(stake);
    int width = 0;
    while (q) {
        ++width;
        q >>= 1;
    }
    int b = 1 + width;
    // The last bucket is open at the top: wins from 2^23 / 4 = 2097152 stakes up all land in
    // bucket 25.
    return b < kWinBuckets ? b : kWinBuckets - 1;
}

double winBucketLow(int b) {
    if (b < 2) return 0.0;
    return std::ldexp(1.0, b - 2) / 4.0;
}

void RunStats::merge(const RunStats& o) {
    spins += o.spins;
    paidSpins += o.paidSpins;
    staked += o.staked;
    won += o.won;
    hits += o.hits;
    coinHits += o.coinHits;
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
    // The lists are joined, not summed, because the interval needs each part by itself. The trace
    // is not carried over; playVisit appends it separately.
    batches.insert(batches.end(), o.batches.begin(), o.batches.end());
    streams.insert(streams.end(), o.streams.begin(), o.streams.end());
}

double RunStats::rtp() const {
    return staked > 0 ? static_cast<double>(won) / static_cast<double>(staked) : 0.0;
}

double studentT975(int df) {
    if (df < 1) return 0.0;
    // Exact for one and two degrees of freedom, then the Cornish-Fisher
    // expansion about the normal quantile (within 0.002 from three on).
    if (df == 1) return 12.7062;
    if (df == 2) return 4.3027;
    const double z = 1.959964;
    const double n = df;
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * n) + (5 * z5 + 16 * z3 + 3 * z) / (96 * n * n) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * n * n * n);
}

namespace {

// The ratio estimator's half width over parts whose totals make the run.
double ratioHalfWidth(const std::vector<Batch>& parts, double r, int64_t staked) {
    const size_t n = parts.size();
    if (n < 2 || staked <= 0) return -1.0;
    const double meanStake = static_cast<double>(staked) / static_cast<double>(n);
    double sum2 = 0;
    for (const Batch& b : parts) {
        // How far this part's win lies from what the overall return predicts for its stake. Parts
        // that staked more may therefore differ in size without widening the interval by that
        // alone.
        double d = static_cast<double>(b.won) - r * static_cast<double>(b.staked);
        sum2 += d * d;
    }
    const double var = sum2 / (static_cast<double>(n) * static_cast<double>(n - 1)) / (meanStake * meanStake);
    return studentT975(static_cast<int>(n - 1)) * std::sqrt(var);
}

}  // namespace

bool RunStats::intervalFromStreams() const {
    return streams.size() >= static_cast<size_t>(kIntervalStreams);
}

double RunStats::rtpHalfWidth95() const {
    return ratioHalfWidth(intervalFromStreams() ? streams : batches, rtp(), staked);
}

double RunStats::volatility() const {
    if (spins < 2) return 0.0;
    const double n = static_cast<double>(spins);
    const double mean = sumResult / n;
    const double var = (sumResult2 - n * mean * mean) / (n - 1);
    // Rounding in the subtraction can leave a tiny negative variance when the results hardly
    // differ; its root would be NaN.
    return var > 0 ? std::sqrt(var) : 0.0;
}

}  // namespace sim
