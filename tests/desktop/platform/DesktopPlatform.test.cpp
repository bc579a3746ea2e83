// The desktop's platform side (built with the desktop program).
#include "desktop/platform/DesktopPlatform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestSupport.h"
#include "desktop/platform/UrlOpener.h"
#include "engine/FileUtils.h"
#include "engine/MainThreadQueue.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRPlatformMethods.h"

namespace {

using testing_support::TempDir;

// Sets an environment variable for the test's duration.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        const char* old = std::getenv(name);
        // An unset variable is kept apart from an empty one, because the destructor must remove
        // the former and restore the latter.
        had_ = old != nullptr;
        // The value is copied before setenv, which may invalidate the pointer getenv returned.
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (had_) {
            setenv(name_, old_.c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(DesktopDeviceFacts, DeviceIdIsMadeOnceAndKept) {
    TempDir dir;
    std::string first = desktop::loadOrCreateDeviceId(dir.path());
    EXPECT_EQ(first.size(), 32u);
    EXPECT_EQ(desktop::loadOrCreateDeviceId(dir.path()), first);
    // A second folder must get another id, so the id cannot depend on the machine alone.
    TempDir other;
    EXPECT_NE(desktop::loadOrCreateDeviceId(other.path()), first);
    // Damaged file: replaced by a fresh id, which is then kept.
    eng::FileUtils::writeFile(dir.file("device-id"), "not an id");
    std::string fresh = desktop::loadOrCreateDeviceId(dir.path());
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_EQ(desktop::loadOrCreateDeviceId(dir.path()), fresh);
}

TEST(DesktopDeviceFacts, LocaleParts) {
    // The cases cover the encoding after "." and the modifier after "@" being cut off, "US"
    // standing in for a missing country, and C and POSIX being read as English, US.
    struct Case {
        const char* lang;
        const char* language;
        const char* country;
    } cases[] = {
        {"en_US.UTF-8", "en", "US"}, {"fr_CA", "fr", "CA"}, {"de", "de", "US"},
        {"C.UTF-8", "en", "US"},     {"POSIX", "en", "US"}, {"pt_BR@euro", "pt", "BR"},
    };
    // LC_ALL and LC_MESSAGES take precedence over LANG when they hold a value. Emptying them lets
    // LANG alone decide, whatever the machine running the test has set.
    ScopedEnv noAll("LC_ALL", "");
    ScopedEnv noMessages("LC_MESSAGES", "");
    for (const Case& c : cases) {
        ScopedEnv lang("LANG", c.lang);
        std::string language, country;
        desktop::localeParts(&language, &country);
        EXPECT_EQ(language, c.language) << c.lang;
        EXPECT_EQ(country, c.country) << c.lang;
    }
}

TEST(DesktopUrlOpener, AddressReachesTheOpenerAsOneArgumentNeverThroughAShell) {
    TempDir bin;
    std::string out = bin.file("args.txt");
    std::string opener = bin.file("xdg-open");
    eng::FileUtils::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out + "'\n");
    chmod(opener.c_str(), 0755);
    ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
    // The address holds a space, a semicolon with a command, and both forms of command
    // substitution. A shell would act on these; the opener must receive them unchanged.
    std::string hostile = "http://example.invalid/a b?x=1;touch " + bin.file("pwned") + "&y=$(id)`id`";
    ASSERT_TRUE(desktop::openUrl(hostile));
    std::string got;
    // The opener runs as a process of its own, so its file may appear after openUrl has returned.
    // The loop waits up to 200 times 10 ms, about two seconds.
    for (int i = 0; i < 200 && !eng::FileUtils::readFile(out, got); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(got, "1\n" + hostile + "\n");
    EXPECT_FALSE(eng::FileUtils::isFileExist(bin.file("pwned")));
    // Only web addresses are opened.
    EXPECT_FALSE(desktop::openUrl("file:///etc/passwd"));
    EXPECT_FALSE(desktop::openUrl("-h"));
}

TEST(DesktopUrlOpener, NoOpenerIsLogged) {
    TempDir empty;
    // The search path holds just an empty folder, so no xdg-open can be found there.
    ScopedEnv path("PATH", empty.path());
    testing_support::LogCapture log;
    EXPECT_FALSE(desktop::openUrl("https://example.invalid/rate"));
    EXPECT_TRUE(log.contains("https://example.invalid/rate"));
}

TEST(DesktopPlatform, AnswersEveryMethodTheGameCalls) {
    TempDir data;
    desktop::DesktopPlatformSettings settings;
    settings.dataDir = data.path();
    desktop::DesktopPlatform platform(settings);
    // Presence is looked up by name and signature together; no method is called here.
    for (const TVRPlatformMethods::Method& m : TVRPlatformMethods::kAll)
        EXPECT_TRUE(platform.bridge().hasStaticMethod(TVRPlatformBridge::kPlatformClass, m.name, m.signature))
            << "the desktop does not answer " << m.name << m.signature << "; the game would fall back";
}

TEST(DesktopPlatform, AnswersThePlatformClassAndCreditsSandboxPurchasesFromItsOwnThread) {
    TempDir data;
    // The queue is shared by the whole process. Emptying it first keeps callbacks left by other
    // tests out of the counts below.
    eng::MainThreadQueue::instance().clear();
    desktop::DesktopPlatformSettings settings;
    settings.dataDir = data.path();
    settings.pack.coins = 2500;
    settings.pack.goodsId = "pack_2500";
    settings.pack.delaySeconds = 0.05;
    settings.goodsItemNumber = 7;
    {
        desktop::DesktopPlatform platform(settings);
        // Building the platform installs its bridge as the one the game calls through; the check
        // after this block shows that destroying it clears the pointer again.
        EXPECT_EQ(eng::NativeBridge::instance(), &platform.bridge());
        EXPECT_EQ(TVRPlatformBridge::getPackageID(), "com.quorbit.games.tovrana_android");
        EXPECT_EQ(TVRPlatformBridge::getUUID(), platform.deviceFacts().deviceId);
        EXPECT_EQ(TVRPlatformBridge::checkSupportIAB(), 1);
        EXPECT_NE(TVRPlatformBridge::getBrand().find("Desktop%20"), std::string::npos);

        EXPECT_TRUE(platform.bannerVisible());
        TVRPlatformBridge::showOrCloseAdMob(false);
        EXPECT_FALSE(platform.bannerVisible());
        TVRPlatformBridge::showOrCloseAdMob(true);
        EXPECT_TRUE(platform.bannerVisible());

        // Purchases complete on another thread, but the receiver must run on the thread that
        // empties the queue, which is this one.
        std::thread::id mainThread = std::this_thread::get_id();
        std::vector<std::string> got;
        TVRNativeCallbacks::Receiver receiver;
        receiver.paySuccess = [&](int coins, const std::string& order, const std::string& goods) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            got.push_back(std::to_string(coins) + " " + order + " " + goods);
        };
        receiver.goodsItemNumber = [&](int n) { got.push_back("goods " + std::to_string(n)); };
        TVRNativeCallbacks::setReceiver(receiver);

        TVRPlatformBridge::getGoodsItemNumber();
        // The purchase is delayed by 0.05 seconds, so the goods answer is expected first in the
        // list.
        TVRPlatformBridge::buyChips();
        // Nothing is delivered until runPending is called, so the loop pumps the queue, for about
        // two seconds at most, until both callbacks have come.
        for (int i = 0; i < 400 && got.size() < 2; ++i) {
            eng::MainThreadQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(got, (std::vector<std::string>{"goods 7", "2500 SANDBOX-1 pack_2500"}));

        // A purchase still waiting when the platform side goes is cancelled, not delivered late.
        settings.pack.delaySeconds = 30;
    }
    EXPECT_EQ(eng::NativeBridge::instance(), nullptr);
    {
        desktop::DesktopPlatform slow(settings);
        slow.store().buy();
    }  // returns at once: the waiting purchase is cancelled
    // An empty queue shows that the cancelled purchase left no callback behind for a later test to
    // run.
    EXPECT_EQ(eng::MainThreadQueue::instance().pending(), 0u);
    // The callbacks refer to local variables of this test, so an empty receiver takes their place.
    TVRNativeCallbacks::setReceiver({});
}

}  // namespace
