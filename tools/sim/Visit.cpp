/*
 * Plays a long run of spins at a fixed bet and line count and counts each one into a RunStats. A
 * fresh screen state is set up, a generator is installed on the calling thread, and then every
 * spin goes through playOneSpin, countSpin and the optional observer, in that order. The same
 * play, record and steering objects are passed to each spin, so what one spin leaves behind shapes
 * the next. Between spins the loop renews visits, refills coins, closes batches and trims the
 * record.
 */
#include "Visit.h"

#include "PlayClock.h"
#include "rules/Rand48.h"

namespace sim {

namespace {

constexpr int kTopUpBelow = 1 << 24;
constexpr int64_t kTidyEvery = 4096;
constexpr int kIncomeBound = 1 << 30;

// Keeps a visit of billions of spins inside the record's int figures: the
// statistics nothing in play reads are restarted, and an income far beyond
// every rung's threshold (or far below zero) is held there, which changes no
// decision of the steering.
void tidy(rules::RecordFigures& r) {
    r.playCountToday = r.coinWinLoseToday = r.freeSpinToday = r.jackpotToday = 0;
    r.playCountHistory = r.coinWinLoseHistory = r.freeSpinHistory = r.jackpotHistory = 0;
    r.heightScores = 0;
    r.awardCount = 0;
    if (r.income > kIncomeBound) r.income = kIncomeBound;
    if (r.income < -kIncomeBound) r.income = -kIncomeBound;
}

}  // namespace

long drawnGap(uint64_t& state) {
    // The state only steps by a constant, and the mixing works on a copy, so successive calls walk
    // through distinct states. The remainder is below 3600, which puts the gap between 1800 and
    // 5399 seconds.
    uint64_t x = (state += 0x9E3779B97F4A7C15ULL);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return kGapLow + static_cast<long>(x % static_cast<uint64_t>(kGapHigh - kGapLow));
}

rules::RecordFigures freshRecord(const Machines& machines, int machine, int64_t now) {
    rules::RecordFigures r;
    r.coins = kFreshCoins;
    r.heightScores = kFreshCoins;
    r.level = 1;
    r.exp = 0;
    r.income = 0;
    r.awardCount = machines.freshAwardCount(machine);
    r.dayStart = now;
    return r;
}

FreshScreen freshScreen(const Machines& machines, int machine, int bet, int lines, int64_t now) {
    FreshScreen s;
    s.play.machine = machine;
    s.play.betPerLine = bet;
    s.play.lineCount = lines;
    s.play.shownBet = bet;
    s.record = freshRecord(machines, machine, now);
    s.steering.machine = machine;
    s.steering.awardIndex = 1;
    return s;
}

void countSpin(RunStats& out, const rules::SpinPlay& spin, const rules::SteeringState& steering,
               int64_t stake, double seconds) {
    // A free spin charges nothing, yet its result is still measured in stakes. At a stake of 20, a
    // free spin that wins 50 scores +2.5, a paid one with the same win +1.5, and a paid loss -1.
    const int64_t charged = spin.press.paid ? spin.press.stake : 0;
    const int64_t win = spin.tally.win;
    out.spins += 1;
    if (spin.press.paid) out.paidSpins += 1;
    out.staked += charged;
    out.won += win;
    if (win > 0 || spin.tally.freeSpins > 0) out.hits += 1;
    if (win > 0) out.coinHits += 1;
    if (spin.tally.freeSpinFlag) {
        out.freeSpinSpins += 1;
        out.freeSpinsGranted += spin.tally.freeSpins;
    }
    if (spin.tally.jackpotFlag) out.jackpots += 1;
    if (steering.forced) {
        out.forced += 1;
        int rung = steering.awardIndex;
        // A forced outcome on a rung outside 1 to 7 is counted at index 0, so the eight entries
        // always add up to forced.
        out.forcedByRung[rung >= 1 && rung <= 7 ? rung : 0] += 1;
    }
    if (win > out.largestWin) out.largestWin = win;
    out.levelsGained += spin.levelsGained;
    out.playSeconds += seconds;
    const double result = static_cast<double>(win - charged) / static_cast<double>(stake);
    out.sumResult += result;
    out.sumResult2 += result * result;
    out.winBuckets[winBucket(win, stake)] += 1;
}

void playVisit(const Machines& machines, const VisitSpec& spec, RunStats& result, std::atomic<int64_t>* done,
               SpinObserver* observer) {
    // Counted on this thread's stack: the figures of visits side by side in
    // one array would share cache lines between their threads.
    RunStats out;
    const rules::SpinCore& core = machines.core(spec.machine);
    const float lastReel = machines.config().getspinTime3();
    const int64_t now = 0;
    rules::Rand48 gen(spec.seed);
    // Declared after gen and so destroyed before it: the generator outlives its installation.
    rules::ScopedRand48 installed(gen);

    FreshScreen screen = freshScreen(machines, spec.machine, spec.bet, spec.lines, now);
    rules::PlayState& play = screen.play;
    rules::RecordFigures& record = screen.record;
    rules::SteeringState& steering = screen.steering;
    // Replaces the fresh record's 800 coins, so that the balance never decides when play stops.
    record.coins = kVisitCoins;
    steering.awardIndex = spec.storedRung;

    const int64_t stake = static_cast<int64_t>(spec.bet) * spec.lines;
    Batch batch;
    int64_t inBatch = 0;
    int64_t nextCheckpoint = 1;
    int64_t visitLeft = spec.visitSpins;  // spins before the next screen
    long visitSeed = spec.seed;
    uint64_t gapState = static_cast<uint64_t>(spec.seed);
    rules::SpinPlay spin;
    for (int64_t n = 1; n <= spec.spins; ++n) {
        // With visitSpins at 100, the new screens come before spins 101, 201 and so on. With 0 the
        // counter starts at 0 and runs negative, and the second test keeps the endless visit from
        // being reseeded.
        if (visitLeft == 0 && spec.visitSpins > 0) {
            // The player came back: a new screen seeds from its clock and
            // starts on the stored rung; the record and the play carry over.
            visitSeed += spec.visitGap > 0 ? spec.visitGap : drawnGap(gapState);
            gen.reseed(visitSeed);
            steering.awardIndex = spec.storedRung;
            visitLeft = spec.visitSpins;
        }
        --visitLeft;
        // The refill does not touch the figures, because countSpin takes wins and charges from the
        // spin and not from the change in coins.
        if (record.coins < kTopUpBelow) record.coins = kVisitCoins;
        rules::playOneSpin(core, steering, play, record, now, machines.levelThresholds(), spin);
        countSpin(out, spin, steering, stake, spinSeconds(lastReel, spin));
        if (observer) observer->onSpin(spin, steering, play, record);
        if (spec.batchSpins > 0) {
            batch.won += spin.tally.win;
            batch.staked += spin.press.paid ? spin.press.stake : 0;
            if (++inBatch == spec.batchSpins) {
                out.batches.push_back(batch);
                batch = Batch{};
                inBatch = 0;
            }
        }
        if (spec.trace && (n == nextCheckpoint || n == spec.spins)) {
            out.trace.push_back({n, out.won, out.staked});
            // Steps grow with the run, so the trace stays short for billions of spins: every spin
            // up to 16, then 18, and after 160 comes 171. The last spin is recorded whatever the
            // step.
            nextCheckpoint = n + 1 + n / 16;
        }
        if (n % kTidyEvery == 0) {
            tidy(record);
            if (done) done->fetch_add(kTidyEvery, std::memory_order_relaxed);
        }
    }
    // The unfinished batch is kept as well, so the batches add up to the whole run, as the
    // interval requires.
    if (inBatch > 0 && spec.batchSpins > 0) out.batches.push_back(batch);
    out.streams.push_back({out.won, out.staked});
    // The loop reports whole blocks of 4096 only. For 10000 spins it has reported 8192, and the
    // remaining 1808 are added here.
    if (done) done->fetch_add(spec.spins % kTidyEvery, std::memory_order_relaxed);
    result.merge(out);
    // RunStats::merge leaves the trace out, so it is appended by hand; without this the caller
    // would get no checkpoints.
    result.trace.insert(result.trace.end(), out.trace.begin(), out.trace.end());
}

}  // namespace sim
