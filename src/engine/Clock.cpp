/*
 * Serves wall and steady time either from the system or, in manual mode, from two stored counters
 * that only setManual() and advance() change. One atomic flag picks the source on each read.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace eng {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualMicros{0};
std::atomic<int64_t> g_manualSteadyMicros{0};

int64_t systemSteadyMicros() {
    timespec ts{};
#ifdef CLOCK_BOOTTIME
    // Where CLOCK_BOOTTIME exists, the monotonic clock below is only the fallback for a failed
    // call; elsewhere it is read unconditionally.
    if (::clock_gettime(CLOCK_BOOTTIME, &ts) != 0)
#endif
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}
}  // namespace

int64_t Clock::steadyMicros() {
    if (g_manual.load(std::memory_order_acquire)) return g_manualSteadyMicros.load();
    return systemSteadyMicros();
}

int64_t Clock::nowMicros() {
    if (g_manual.load(std::memory_order_acquire)) return g_manualMicros.load();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowSeconds() {
    int64_t us = nowMicros();
    // Floor, so a clock set before the epoch still counts whole seconds.
    return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}

void Clock::setManual(int64_t epochMicros) {
    // Going manual, the steady clock goes on from where the system's stood.
    if (!g_manual.load()) g_manualSteadyMicros.store(systemSteadyMicros());
    // Stored before the flag is released, so a thread that sees manual mode also sees this time.
    g_manualMicros.store(epochMicros);
    g_manual.store(true, std::memory_order_release);
}

void Clock::advance(int64_t micros) {
    if (!g_manual.load()) return;
    g_manualMicros.fetch_add(micros);
    // A negative step moves only the wall clock, so the steady one never runs backwards here.
    if (micros > 0) g_manualSteadyMicros.fetch_add(micros);
}

void Clock::useSystem() {
    g_manual.store(false, std::memory_order_release);
}

bool Clock::isManual() {
    return g_manual.load();
}

}  // namespace eng
