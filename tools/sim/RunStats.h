#pragma once
// The figures of a run of spins at one machine, bet and line count, gathered
// per thread and merged: what was staked and won, how often a spin hit, won
// free spins or the jackpot, how often the steering forced the outcome (and on
// which rung), the spread of a spin's result, the largest win, the win sizes,
// and the return per batch of spins for the confidence interval.
#include <cstdint>
#include <vector>

namespace sim {

// Win sizes in multiples of the stake, on a doubling scale: bucket 0 no win,
// bucket 1 below a quarter of the stake, bucket b >= 2 from 2^(b-2)/4 up to
// 2^(b-1)/4 stakes.
constexpr int kWinBuckets = 26;
int winBucket(int64_t win, int64_t stake);
// Lower edge of bucket b in stakes (0 for buckets 0 and 1).
double winBucketLow(int b);

// Independent runs at least, for the interval to come from their spread.
constexpr int kIntervalStreams = 8;

// The 97.5 % quantile of Student's t with df degrees of freedom.
double studentT975(int df);

struct Batch {
    int64_t won = 0;
    int64_t staked = 0;
};

// One point of the running return, for the convergence plot.
struct Checkpoint {
    int64_t spins = 0;
    int64_t won = 0;
    int64_t staked = 0;
};

struct RunStats {
    int64_t spins = 0;
    int64_t paidSpins = 0;
    int64_t staked = 0;
    int64_t won = 0;
    int64_t hits = 0;           // spins that won coins or free spins
    int64_t coinHits = 0;       // spins that won coins
    int64_t freeSpinSpins = 0;  // spins that granted free spins
    int64_t freeSpinsGranted = 0;
    int64_t jackpots = 0;
    int64_t forced = 0;
    int64_t forcedByRung[8] = {};  // index: rung 1-7
    int64_t largestWin = 0;
    int64_t levelsGained = 0;
    double playSeconds = 0;
    // A spin's result (win minus the coins it charged) in stakes of bet x lines.
    double sumResult = 0;
    double sumResult2 = 0;
    int64_t winBuckets[kWinBuckets] = {};
    std::vector<Batch> batches;
    // What each independent run merged here (each its own generator seeding,
    // from a fresh record) staked and won.
    std::vector<Batch> streams;
    std::vector<Checkpoint> trace;  // filled only when asked for

    void merge(const RunStats& other);

    // won / staked; 0 when nothing was staked.
    double rtp() const;
    // Half width of the return's 95 % interval (Student's t). With at least
    // kIntervalStreams independent runs merged, from the spread of their
    // returns: the steering's cycle (the income climbing back to the top rung)
    // can be longer than any batch, and its pull back to the mean makes batch
    // means too wide. With fewer, by batch means over the runs' batches. -1
    // when there are fewer than two of either or nothing was staked.
    double rtpHalfWidth95() const;
    // Whether the interval comes from independent runs.
    bool intervalFromStreams() const;
    double share(int64_t count) const { return spins ? static_cast<double>(count) / spins : 0.0; }
    // Standard deviation of a spin's result, in stakes.
    double volatility() const;
};

}  // namespace sim
