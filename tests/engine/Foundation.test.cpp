/*
 * Exercises the engine's base pieces: reference counting with its autorelease pool, integer
 * parsing, plist reading, a settable clock and the queue that carries work to one thread. Pool,
 * clock and queue are process-wide, so the tests drain, restore or clear them to keep exact counts
 * valid. Object lifetimes are observed through a counter that a small ref-counted type bumps in
 * its destructor.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestSupport.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/MainThreadQueue.h"
#include "engine/Plist.h"
#include "engine/Ref.h"
#include "engine/Value.h"

using namespace eng;

namespace {
// The counter belongs to the test and is reached by pointer, so it must outlive the last handle to
// the probe.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
}  // namespace

TEST(Ref, PoolDrainReleasesAutoreleasedObjectsOnce) {
    int deaths = 0;
    auto* kept = new Probe(&deaths);
    kept->autorelease();
    // The handle adds its own reference to the one the pool will give back: two before the drain,
    // one after. The other probe has only the pool's reference and dies there.
    RefPtr<Probe> owner(kept);
    auto* dropped = new Probe(&deaths);
    dropped->autorelease();
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    owner.reset();
    EXPECT_EQ(deaths, 2);
    // A second drain must find the pool empty; an entry left behind would release an object that
    // is already destroyed.
    AutoreleasePool::current().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, HandleRetainsOnStoreAndReleasesOnReassign) {
    int deaths = 0;
    RefPtr<Probe> a = adopt(new Probe(&deaths));
    RefPtr<Probe> b = a;
    EXPECT_EQ(a->getReferenceCount(), 2u);
    // The old probe loses one of its two references here and survives through b, so the first
    // death comes only with b.reset().
    a = adopt(new Probe(&deaths));
    EXPECT_EQ(deaths, 0);
    b.reset();
    EXPECT_EQ(deaths, 1);
}

TEST(Value, DecimalIntegerReading) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42},
                 {"  -7x", -7},
                 {"+3", 3},
                 {"", 0},
                 {"abc", 0},
                 {"12.9", 12},
                 {" 0009", 9},
                 {"99999999999", 2147483647},
                 {"-99999999999", -2147483647 - 1}};
    // Leading blanks and a sign are accepted and reading stops at the first non-digit, so "12.9"
    // gives 12. Text without digits gives 0, and values out of range stop at the int limits.
    for (const auto& c : cases) EXPECT_EQ(parseDecimalInt(c.text), c.value) << c.text;
}

TEST(Plist, ReadsEveryLeafKindAndRejectsBadFiles) {
    testing_support::TempDir dir;
    testing_support::LogCapture logs;
    const std::string good =
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
        "<key>s</key><string>a,b</string><key>i</key><integer>12</integer>"
        "<key>r</key><real>1.5</real><key>t</key><true/><key>f</key><false/>"
        "<key>a</key><array><string>x</string><dict><key>k</key><string>v</string></dict></array>"
        "</dict></plist>";
    FileUtils::writeFile(dir.file("good.plist"), good);
    Dictionary* d = readPlistDictionary(dir.file("good.plist"));
    EXPECT_EQ(d->textForKey("s"), "a,b");
    // Numbers and booleans are fetched as strings too and converted on reading, so one accessor
    // serves all the scalar kinds.
    EXPECT_EQ(d->stringForKey("i")->intValue(), 12);
    EXPECT_DOUBLE_EQ(d->stringForKey("r")->doubleValue(), 1.5);
    EXPECT_TRUE(d->stringForKey("t")->boolValue());
    EXPECT_FALSE(d->stringForKey("f")->boolValue());
    ASSERT_NE(d->arrayForKey("a"), nullptr);
    EXPECT_EQ(d->arrayForKey("a")->count(), 2u);
    EXPECT_TRUE(logs.lines().empty());

    struct Bad {
        const char* name;
        const char* text;
    } bad[] = {{"truncated.plist", "<plist><dict><key>a</key><string>x"},
               {"notdict.plist", "<plist><array/></plist>"},
               {"keyless.plist", "<plist><dict><string>x</string></dict></plist>"},
               {"unknown.plist", "<plist><dict><key>a</key><blob/></dict></plist>"},
               {"empty.plist", ""}};
    // A damaged file gives an empty dictionary, not null and not the part read so far, plus one
    // log entry with its name. Callers can therefore look up keys without checking first.
    for (const auto& b : bad) {
        FileUtils::writeFile(dir.file(b.name), b.text);
        logs.clear();
        EXPECT_EQ(readPlistDictionary(dir.file(b.name))->count(), 0u) << b.name;
        EXPECT_EQ(logs.count(b.name), 1u) << b.name;
    }
    logs.clear();
    EXPECT_EQ(readPlistDictionary(dir.file("missing.plist"))->count(), 0u);
    EXPECT_EQ(logs.count("missing.plist"), 1u);
    AutoreleasePool::current().drain();
}

TEST(Clock, ManualClockMovesOnlyWhenAdvanced) {
    Clock::setManualSeconds(1000);
    EXPECT_EQ(Clock::nowSeconds(), 1000);
    Clock::advanceSeconds(1.5);
    // 1000 s plus 1.5 s is 1001.5 s, or 1001500000 microseconds; the fraction must survive.
    EXPECT_EQ(Clock::nowMicros(), 1001500000);
    Clock::useSystem();
    EXPECT_GT(Clock::nowSeconds(), 1600000000);
}

TEST(MainThreadQueue, WorkFromManyThreadsRunsOnceAndLateWorkWaits) {
    auto& q = MainThreadQueue::instance();
    q.clear();
    std::atomic<int> posted{0};
    // A plain int is enough, because the closures run inside runPending() on this thread and not
    // on the posting ones.
    int ran = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                q.post([&ran] { ++ran; });
                ++posted;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(q.runPending(), 2000u);
    EXPECT_EQ(ran, 2000);
    // Work posted while the queue is running waits for the next call. The first runPending() runs
    // just the outer closure and returns 1, leaving ran at 2000; the second runs the inner one.
    // Without this, work that reposts itself could keep a frame from ending.
    q.post([&] { q.post([&] { ran = -1; }); });
    EXPECT_EQ(q.runPending(), 1u);
    EXPECT_EQ(ran, 2000);
    EXPECT_EQ(q.runPending(), 1u);
    EXPECT_EQ(ran, -1);
}
