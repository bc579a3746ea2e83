#include "rules/Rand48.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "rules/SpinCore.h"
#include "rules/TVRConfig.h"

// The generator is the lrand48 family itself: seeded like srand48, it gives
// lrand48's values, and nrand48's on the same 48-bit state.
TEST(Rand48, GivesTheSequenceOfSrand48AndLrand48) {
    const long seeds[] = {0, 1, 42, 1766620800, -1, -123456789, 4294967295L, 0x7fffffffL, 0x1234567890L};
    for (long seed : seeds) {
        ::srand48(seed);
        rules::Rand48 gen(seed);
        for (int i = 0; i < 2000; ++i) ASSERT_EQ(gen.next(), ::lrand48()) << "seed " << seed << " draw " << i;
        unsigned short x[3];
        uint64_t state = gen.state();
        for (unsigned short& w : x) {
            w = static_cast<unsigned short>(state & 0xffff);
            state >>= 16;
        }
        for (int i = 0; i < 100; ++i) ASSERT_EQ(gen.next(), ::nrand48(x)) << "seed " << seed;
    }
}

// Installed on a thread, the generator feeds every rule draw of that thread
// and leaves the process's lrand48 state alone; the scope puts back what was
// installed before it.
TEST(Rand48, AnInstalledGeneratorFeedsTheRulesOfItsThreadOnly) {
    ::srand48(7);
    const long untouched = ::lrand48();
    ::srand48(7);
    {
        rules::Rand48 outer(99);
        rules::ScopedRand48 a(outer);
        rules::Rand48 expect(99);
        EXPECT_EQ(TVRConfig::getRandomNumber(0, 1000), static_cast<int>(expect.next() % 1000));
        EXPECT_FLOAT_EQ(rules::drawReelExtraTime(), static_cast<float>((expect.next() % 150 + 50) * 0.001));
        {
            rules::Rand48 inner(5);
            rules::ScopedRand48 b(inner);
            rules::Rand48 expectInner(5);
            EXPECT_EQ(rules::drawRandom(), expectInner.next());
        }
        EXPECT_EQ(rules::drawRandom(), expect.next());
    }
    EXPECT_EQ(rules::drawRandom(), untouched);
}

TEST(Rand48, ThreadsWithTheirOwnGeneratorsDrawTheSameAsOneAlone) {
    auto drawMany = [](long seed, std::vector<long>& out) {
        rules::Rand48 gen(seed);
        rules::ScopedRand48 installed(gen);
        for (int i = 0; i < 20000; ++i) out.push_back(TVRConfig::getRandomNumber(0, 1 << 30));
    };
    std::vector<long> alone[4], together[4];
    for (int k = 0; k < 4; ++k) drawMany(100 + k, alone[k]);
    std::vector<std::thread> pool;
    for (int k = 0; k < 4; ++k) pool.emplace_back([&, k] { drawMany(100 + k, together[k]); });
    for (std::thread& t : pool) t.join();
    for (int k = 0; k < 4; ++k) EXPECT_EQ(alone[k], together[k]) << "thread " << k;
}
