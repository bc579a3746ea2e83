// The platform side's two callbacks and the launch's tracking events.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "GameAppTestSupport.h"
#include "LoopbackHttpServer.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "platform/TVRNativeCallbacks.h"
#include "platform/TVRPlatformBridge.h"

namespace {

// A test gets no application until it calls make() or launch(), so a callback can also be tried
// with none present.
class GameAppPurchaseTest : public app_test::GameAppFixture {};

void pay(int coins, const std::string& order, const char* goods = "coins_pack") {
    TVRNativeCallbacks::paySuccess(coins, order, goods);
}

TEST_F(GameAppPurchaseTest, CallbacksOnlyQueueAndTheMainThreadCreditsInOrder) {
    GameApp& app = launch();
    int before = app.gameStates->getCurrentCoinToday();
    std::thread platform([] {
        pay(500, "A");
        pay(-300, "B");  // counted as 0
        TVRNativeCallbacks::goodsItemNumber(12);
    });
    platform.join();
    // Nothing happened yet on the platform's thread.
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before);
    EXPECT_EQ(app.BuyReturnSign, 0);
    EXPECT_EQ(app.GoodsItemNumber, 0);
    // One turn of the main loop runs the three queued callbacks: 500 is added, -300 adds 0 and the
    // item number becomes 12.
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), before + 500);
    EXPECT_EQ(app.BuyReturnSign, 1);
    EXPECT_EQ(app.GoodsItemNumber, 12);

    // A pack that would push the balance past the int range stops at its top.
    pay(INT32_MAX, "C");
    // The balance is already 800 + 500 = 1300 here, so a plain int addition would overflow; the
    // credit has to be clamped.
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), INT32_MAX);
}

TEST_F(GameAppPurchaseTest, PurchasesFromEightThreadsWhileTheMainLoopWritesTheRecord) {
    GameApp& app = launch();
    const int kThreads = 8, kEach = 125;  // 1 000 purchases
    int start = app.gameStates->getCurrentCoinToday();
    // Every fifth amount is zero or negative and must count as 0: t = 2, i = 5 gives -25, while t
    // = 2, i = 6 gives 9 + 6 = 15.
    auto coinsOf = [](int t, int i) { return (i % 5 == 0) ? -(t * 10 + i) : (t + 1) * 3 + i % 7; };
    long long expected = start;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kEach; ++i) expected += std::max(coinsOf(t, i), 0);
    }
    std::atomic<int> sent{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                pay(coinsOf(t, i), "T" + std::to_string(t) + "-" + std::to_string(i));
                // Counted after the purchase is queued, so a total of 1000 means that no thread
                // has anything left to add.
                sent.fetch_add(1);
            }
        });
    }
    // The main loop keeps writing the record meanwhile, as spins would.
    int spins = 0;
    // The order of the two tests matters: once sent has reached 1000 nothing new can be queued, so
    // an empty queue then means that the purchases were taken up. Reading pending() first could
    // miss one queued in between.
    while (sent.load() < kThreads * kEach || eng::MainThreadQueue::instance().pending() > 0) {
        app.gameStates->setPlayCountToday(++spins);
        // Taking one coin and giving it back leaves the sum unchanged, so a credit lost between
        // these reads and writes would show as a balance below expected.
        app.gameStates->setCurrentCoinToday(app.gameStates->getCurrentCoinToday() - 1);
        app.gameStates->setCurrentCoinToday(app.gameStates->getCurrentCoinToday() + 1);
        frames(1);
    }
    for (auto& t : threads) t.join();
    frames(1);
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), expected);
    EXPECT_EQ(app.gameStates->getPlayCountToday(), spins);
    EXPECT_EQ(app.BuyReturnSign, 1);

    // And the record on disk says the same at the next start.
    quit();
    EXPECT_EQ(launch().gameStates->getCurrentCoinToday(), expected);
}

TEST_F(GameAppPurchaseTest, LoginAtLaunchAndPayAfterAPurchaseGoOnTheWire) {
    testing_support::LoopbackHttpServer server;
    eng::HttpClientOptions options;
    options.totalTimeoutMs = 2000;
    eng::HttpClient client(options);
    // Client and address must be in place before launch(), which sends the Login event itself.
    TVRTracker::setHttpClient(&client);
    TVRTracker::setBaseAddress(server.url(""));
    eng::RegistryNativeBridge bridge;
    // Only the brand gets a platform answer; the other device fields in the request keep the
    // bridge's fallback texts. The space in the name travels as %20.
    bridge.registerString(TVRPlatformBridge::kPlatformClass, "getBrand", "()Ljava/lang/String;",
                          [](const eng::NativeArgs&) { return std::string("Big Phone"); });
    eng::NativeBridge::setInstance(&bridge);

    GameApp& app = launch();
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.requestLines().at(0),
              "GET /v1/Login?PackageId=packageIDNULL_android&UserId=DeviceIDNULL&Country=DeviceIDNULL"
              "&Lang=languagenull&Brand=Big%20Phone&OsVersion=osversionNULL&Version=1.0&Level=1 HTTP/1.1");

    // A negative amount still completes the purchase: 0 coins are credited, the balance stays at
    // 800, and Pay goes out with Coin:0:800.
    pay(-50, "GPA.7", "pack_9");
    frames(1);
    ASSERT_TRUE(server.waitForRequests(2, std::chrono::seconds(5)));
    EXPECT_EQ(server.requestLines().at(1),
              "GET /v1/Pay?PackageId=packageIDNULL_android&UserId=DeviceIDNULL&OrderId=GPA.7&PayType=android"
              "&GoodsId=pack_9&Num=1&Coin=Coin:0:800&Level=1&Version=1.0 HTTP/1.1");
    EXPECT_EQ(app.gameStates->getCurrentCoinToday(), 800);
    EXPECT_EQ(app.BuyReturnSign, 1);

    // The client is local to this test, so the tracker's pointer to it is cleared before it goes
    // out of scope.
    client.shutdown();
    TVRTracker::setHttpClient(nullptr);
}

TEST_F(GameAppPurchaseTest, CallbacksWithNoApplicationAreDropped) {
    pay(100, "late");
    frames(1);
    EXPECT_TRUE(log_.contains("PLATFORM: purchase late of 100 coins arrived with no application object"));
}

}  // namespace
