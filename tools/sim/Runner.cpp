/*
 * Splits simulated play into numbered jobs and runs them on several threads while the calling
 * thread polls progress. Workers take the next job number from a shared atomic counter and write
 * to that number's slot in a vector sized beforehand, so the results need no lock. A job's seed
 * comes from its number and not from the thread that happens to run it, so the thread count
 * changes nothing as long as the number of jobs stays the same. Long runs are merged into one set
 * of figures, while sessions are returned one by one.
 */
#include "Runner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "PlayClock.h"
#include "Visit.h"
#include "rules/BetRules.h"
#include "rules/Rand48.h"
#include "rules/SpinPlay.h"

namespace sim {

namespace {

// Runs work(k) for k = 0 … threads - 1 on its own threads, polling progress
// from the calling thread meanwhile.
template <class Work>
void onThreads(int threads, Progress* progress, Work work) {
    std::vector<std::thread> pool;
    std::atomic<int> running{threads};
    for (int k = 0; k < threads; ++k)
        pool.emplace_back([k, &work, &running] {
            // The count drops after the work is finished, so the polling loop below cannot end
            // while a job is still being played. The captured references stay valid because
            // onThreads joins every thread before it returns.
            work(k);
            running.fetch_sub(1);
        });
    while (running.load() > 0) {
        if (progress) progress->poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Needed even at a count of zero: a thread may still be leaving its lambda, and destroying a
    // joinable std::thread ends the process.
    for (std::thread& t : pool) t.join();
}

}  // namespace

long threadSeed(long seed, int thread) {
    if (thread == 0) return seed;
    // Spread the threads' seeds over the 32 bits srand48 keeps.
    uint64_t x = static_cast<uint64_t>(static_cast<uint32_t>(seed)) +
                 0x9E3779B97F4A7C15ULL * static_cast<uint64_t>(thread);
    // Multiply and shift steps carry a change in the thread number into all the bits, so
    // neighbouring threads get unrelated low 32 bits, the part that is returned.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<long>(static_cast<uint32_t>(x));
}

int defaultThreads() {
    unsigned n = std::thread::hardware_concurrency();
    // The library may answer 0 when it cannot tell the number of cores.
    return n ? static_cast<int>(n) : 1;
}

RunStats runParallel(const Machines& machines, const RunSpec& spec, Progress* progress,
                     std::vector<RunStats>* perThread) {
    const int threads = spec.threads < 1 ? 1 : spec.threads;
    const int streams = spec.streams > 0 ? spec.streams : threads;
    std::vector<RunStats> parts(static_cast<size_t>(streams));
    std::atomic<int> next{0};
    // More threads than streams would find nothing to do, so the smaller number is started.
    onThreads(std::min(threads, streams), progress, [&](int) {
        for (int k = next.fetch_add(1); k < streams; k = next.fetch_add(1)) {
            VisitSpec v;
            v.machine = spec.machine;
            v.bet = spec.bet;
            v.lines = spec.lines;
            // The first streams take the remainder, one spin each: 10 spins over 4 streams become
            // 3, 3, 2 and 2.
            v.spins = spec.spins / streams + (k < spec.spins % streams ? 1 : 0);
            v.seed = threadSeed(spec.seed, k);
            v.visitSpins = spec.visitSpins;
            v.visitGap = spec.visitGap;
            // Rounded up, so a visit has at most kBatchesPerThread batches: 250 spins give batches
            // of 3, which makes 83 full ones and a last one of a single spin.
            v.batchSpins = (v.spins + kBatchesPerThread - 1) / kBatchesPerThread;
            v.trace = spec.trace;
            playVisit(machines, v, parts[static_cast<size_t>(k)], progress ? &progress->done() : nullptr);
        }
    });
    RunStats all;
    // Merged in stream order, not in order of finishing: floating-point sums depend on the order
    // of adding. This also has to come before parts is moved out below.
    for (const RunStats& p : parts) all.merge(p);
    if (perThread) *perThread = std::move(parts);
    return all;
}

SessionResult playSession(const Machines& machines, const SessionSpec& spec, long seed, bool keepPath) {
    const rules::SpinCore& core = machines.core(spec.machine);
    const float lastReel = machines.config().getspinTime3();
    const int64_t now = 0;
    rules::Rand48 gen(seed);
    rules::ScopedRand48 installed(gen);

    FreshScreen screen = freshScreen(machines, spec.machine, spec.bet, spec.lines, now);
    rules::PlayState& play = screen.play;
    rules::RecordFigures& record = screen.record;
    rules::SteeringState& steering = screen.steering;

    SessionResult out;
    for (int64_t& s : out.spinsAtLevel) s = -1;
    out.spinsAtLevel[1] = 0;
    if (keepPath) out.balance.push_back(record.coins);
    rules::SpinPlay spin;
    while (true) {
        const rules::ButtonStates buttons =
            rules::buttonStates(spec.machine, play.inFreeSpins, play.freeSpinsLeft, false, record.coins,
                                play.betPerLine, play.lineCount);
        // Tested before the spin limit, so a session whose coins run out exactly on its last
        // allowed spin counts as ended and not as cut off.
        if (!buttons.spin) break;
        if (out.spins >= spec.maxSpins) {
            out.cutOff = true;
            break;
        }
        rules::playOneSpin(core, steering, play, record, now, machines.levelThresholds(), spin);
        out.spins += 1;
        out.seconds += spinSeconds(lastReel, spin);
        if (spin.tally.win > out.largestWin) out.largestWin = spin.tally.win;
        if (spin.levelsGained > 0 && record.level <= kMaxTrackedLevel) {
            // One spin can gain several levels, and each gets the same moment: reaching level 5
            // with 2 levels gained fills entries 4 and 5.
            for (int l = record.level - spin.levelsGained + 1; l <= record.level; ++l) {
                out.spinsAtLevel[l] = out.spins;
                out.secondsAtLevel[l] = out.seconds;
            }
        }
        if (keepPath) out.balance.push_back(record.coins);
    }
    out.finalLevel = record.level;
    return out;
}

std::vector<SessionResult> runSessions(const Machines& machines, const SessionSpec& spec,
                                       Progress* progress) {
    const int threads = spec.threads < 1 ? 1 : spec.threads;
    std::vector<SessionResult> out(static_cast<size_t>(spec.sessions > 0 ? spec.sessions : 0));
    std::atomic<int> next{0};
    onThreads(threads, progress, [&](int) {
        // Compared with the vector's size and not with spec.sessions, so a negative session count,
        // which gives an empty vector, plays nothing.
        for (int i = next.fetch_add(1); i < static_cast<int>(out.size()); i = next.fetch_add(1)) {
            out[static_cast<size_t>(i)] =
                playSession(machines, spec, threadSeed(spec.seed, i), i < spec.keepPaths);
            if (progress) progress->done().fetch_add(1, std::memory_order_relaxed);
        }
    });
    return out;
}

}  // namespace sim
