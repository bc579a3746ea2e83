#pragma once
// The one wall clock of the program. Everything that asks "what time is it"
// (the game's day start, the hourly bonus, the splash of the log) reads it
// here, so tests and scripts can pin it and move it. Safe from any thread.
#include <cstdint>

namespace eng {

class Clock {
public:
    // Whole seconds since the Unix epoch.
    static int64_t nowSeconds();
    // Microseconds since the Unix epoch.
    static int64_t nowMicros();

    // From now on the clock stands at epochMicros and moves only by advance().
    static void setManual(int64_t epochMicros);
    static void setManualSeconds(int64_t epochSeconds) { setManual(epochSeconds * 1000000); }
    static void advance(int64_t micros);
    static void advanceSeconds(double seconds) { advance(static_cast<int64_t>(seconds * 1e6)); }
    // Back to the system's real-time clock.
    static void useSystem();
    static bool isManual();
};

}  // namespace eng
