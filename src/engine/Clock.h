#pragma once
// The one wall clock of the program. Everything that asks "what time is it"
// (the game's day start, the hourly bonus, the splash of the log) reads it
// here, so tests and scripts can pin it and move it. Beside it a steady
// clock, which the device's clock settings do not move: what measures time
// that really passed. Safe from any thread.
#include <cstdint>

namespace eng {

class Clock {
public:
    // Whole seconds since the Unix epoch.
    static int64_t nowSeconds();
    // Microseconds since the Unix epoch.
    static int64_t nowMicros();

    // Microseconds of the steady clock: never set back, counting the time
    // the device sleeps (CLOCK_BOOTTIME); its zero is arbitrary.
    static int64_t steadyMicros();

    // From now on the wall clock stands at epochMicros and moves only by
    // advance(). Setting it is a change of the device's clock: the steady
    // clock does not move.
    static void setManual(int64_t epochMicros);
    static void setManualSeconds(int64_t epochSeconds) { setManual(epochSeconds * 1000000); }
    // Time passes: the wall clock moves by micros, and the steady clock with
    // it when micros is positive (a negative step is a clock set back).
    static void advance(int64_t micros);
    static void advanceSeconds(double seconds) { advance(static_cast<int64_t>(seconds * 1e6)); }
    // Back to the system's real-time clock.
    static void useSystem();
    static bool isManual();
};

}  // namespace eng
