// A build made with TOVRANA_TRACK_URL set (this program's copy of the build
// settings says "http://track.tovrana.test/"): the launch sends "Login" there
// with no option and no call that sets an address. The loopback server stands
// in as the HTTP proxy, so the request names the build's address in full and
// nothing leaves 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "app/GameApp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/NativeBridge.h"
#include "platform/TVRBuildSettings.h"
#include "platform/TVRTracker.h"
#include "store/GameDataMananger.h"

namespace {

TEST(TrackedBuild, TheLaunchSendsLoginToTheBuildsTrackingAddress) {
    EXPECT_EQ(TVRBuildSettings::trackUrl(), "http://track.tovrana.test/");
    EXPECT_EQ(TVRTracker::baseAddress(), "http://track.tovrana.test/v1/");

    testing_support::LoopbackHttpServer proxy;
    ::setenv("http_proxy", proxy.url("").c_str(), 1);
    ::unsetenv("no_proxy");
    ::unsetenv("NO_PROXY");
    testing_support::TempDir dir;
    eng::Clock::setManualSeconds(1760000000);
    eng::FileUtils::instance().setWritablePath(dir.path());
    eng::FileUtils::instance().setSearchPaths({std::string(TOVRANA_TEST_ASSET_DIR) + "/"});
    GameDataMananger::resetForTesting();
    eng::Director::instance().resetForTests();
    eng::NativeBridge::setInstance(nullptr);
    {
        auto app = std::make_unique<GameApp>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ASSERT_TRUE(proxy.waitForRequests(1, std::chrono::seconds(10)));
        EXPECT_TRUE(eng::HttpClient::instance().waitUntilIdle(std::chrono::seconds(5)));
        eng::Director::instance().resetForTests();
    }
    std::vector<std::string> lines = proxy.requestLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("GET http://track.tovrana.test/v1/Login?PackageId=", 0), 0u) << lines[0];
    ::unsetenv("http_proxy");
    GameDataMananger::resetForTesting();
    eng::FileUtils::instance().reset();
    eng::Clock::useSystem();
}

}  // namespace
