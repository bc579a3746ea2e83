/*
 * Serves either the system time or a pinned value that moves only when told to, chosen by one
 * atomic flag that each reading checks.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>

namespace eng {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<int64_t> g_manualMicros{0};
}  // namespace

int64_t Clock::nowMicros() {
    if (g_manual.load(std::memory_order_acquire)) return g_manualMicros.load();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// One microsecond before the epoch gives -1, not 0, and exactly -1000000 also gives -1.
int64_t Clock::nowSeconds() {
    int64_t us = nowMicros();
    // Floor, so a clock set before the epoch still counts whole seconds.
    return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}

void Clock::setManual(int64_t epochMicros) {
    // The value goes in before the flag, so a thread that sees the flag also sees this time.
    g_manualMicros.store(epochMicros);
    g_manual.store(true, std::memory_order_release);
}

void Clock::advance(int64_t micros) {
    if (!g_manual.load()) return;
    g_manualMicros.fetch_add(micros);
}

void Clock::useSystem() {
    g_manual.store(false, std::memory_order_release);
}

bool Clock::isManual() {
    return g_manual.load();
}

}  // namespace eng
