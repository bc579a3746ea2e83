// The command line reaching the engine before the application starts: data
// folder, asset search path, srand48 seed and the wall clock, which then
// advances with the frames.
#include "desktop/host/Host.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "desktop/host/HostHooks.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {

// What the engine looked like when the application was launched.
struct AtLaunch {
    long firstDraw = 0;
    int64_t clock = 0;
    std::string writable;
};
AtLaunch atLaunch;

class RecordingApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override {
        atLaunch.firstDraw = lrand48();
        atLaunch.clock = eng::Clock::nowSeconds();
        atLaunch.writable = eng::FileUtils::instance().getWritablePath();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(Host, TheCommandLineIsInForceWhenTheApplicationLaunches) {
    testing_support::TempDir dir;
    eng::Director::instance().resetForTests();
    desktop::HostSettings settings;
    settings.dataDir = dir.file("data/nested");
    settings.assets = dir.path();
    settings.hasSeed = true;
    settings.seed = 4242;
    settings.hasClock = true;
    settings.clockEpoch = 1700000000;
    desktop::setAppFactory([] { return std::make_unique<RecordingApp>(); });
    {
        desktop::Host host(settings);
        ASSERT_TRUE(host.launch());
        srand48(4242);
        EXPECT_EQ(atLaunch.firstDraw, lrand48());
        EXPECT_EQ(atLaunch.clock, 1700000000);
        EXPECT_EQ(atLaunch.writable.rfind(settings.dataDir, 0), 0u) << atLaunch.writable;
        EXPECT_TRUE(eng::FileUtils::isDirectoryExist(settings.dataDir));
        ASSERT_FALSE(eng::FileUtils::instance().searchPaths().empty());
        EXPECT_EQ(eng::FileUtils::instance().searchPaths().front(), dir.path() + "/");
        EXPECT_DOUBLE_EQ(host.frameInterval(), 1.0 / 60);
        EXPECT_EQ(eng::Director::instance().getDesignResolution(), eng::Size(480, 800));

        // Two seconds of frames move the clock on by two seconds.
        for (int i = 0; i < 120; ++i) host.runFrame(float(host.frameInterval()));
        EXPECT_EQ(eng::Clock::nowSeconds(), 1700000002);
    }
    desktop::setAppFactory(nullptr);
    eng::Clock::useSystem();
    eng::FileUtils::instance().reset();
    eng::Director::instance().resetForTests();
}

}  // namespace
