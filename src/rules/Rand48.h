#pragma once
// The game's random generator: the 48-bit linear congruence of the lrand48
// family (x' = 0x5DEECE66D x + 11 mod 2^48, the draw the top 31 bits). Every
// draw of the rules (TVRConfig::getRandomNumber, the reels' extra spin time)
// goes through drawRandom: from the generator a thread has installed, else
// from the process's own lrand48 state, as the game draws. A simulator thread
// installs its own state and so plays exactly the spins the game would play
// after srand48 with the same seed, without touching the process's state.
#include <cstdint>

namespace rules {

class Rand48 {
public:
    // The state srand48(seed) sets: the seed's low 32 bits, then 0x330E.
    explicit Rand48(long seed = 0) { reseed(seed); }
    void reseed(long seed) { x_ = (static_cast<uint64_t>(static_cast<uint32_t>(seed)) << 16) | 0x330Eu; }
    // The next non-negative 31-bit value, the one lrand48 and nrand48 return.
    long next() {
        x_ = (x_ * 0x5DEECE66DULL + 0xBu) & kMask;
        return static_cast<long>(x_ >> 17);
    }
    // The 48-bit state (as nrand48's three 16-bit words, low word first).
    uint64_t state() const { return x_; }

private:
    static constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
    uint64_t x_ = 0;
};

// One draw of the rules: the calling thread's installed generator, else
// ::lrand48().
long drawRandom();

// Installs gen as the calling thread's generator for the scope's lifetime and
// puts back the previous one on destruction. gen must outlive the scope.
class ScopedRand48 {
public:
    explicit ScopedRand48(Rand48& gen);
    ~ScopedRand48();
    ScopedRand48(const ScopedRand48&) = delete;
    ScopedRand48& operator=(const ScopedRand48&) = delete;

private:
    Rand48* previous_;
};

}  // namespace rules
