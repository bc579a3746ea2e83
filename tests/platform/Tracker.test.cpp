/*
 * Sends tracking events through a real HTTP client to a loopback server and checks the request
 * lines that arrive and the log lines that follow. A request is sent off at once, but its reply is
 * logged only when the main-thread queue runs, so tests pump that queue before they count replies.
 * The tracker's client and base address, the installed bridge and the queue outlive a single test;
 * the fixture sets them before each test and resets them after it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "engine/NativeBridge.h"
#include "platform/TVRPlatformBridge.h"
#include "platform/TVRTrackQuery.h"
#include "platform/TVRTracker.h"

namespace {

using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().clear();
        // Short timeouts keep a request to a silent server under about a second, well inside the
        // time pumpUntilReplies allows.
        eng::HttpClientOptions options;
        options.connectTimeoutMs = 500;
        options.totalTimeoutMs = 700;
        client_ = std::make_unique<eng::HttpClient>(options);
        // The tracker gets a plain pointer while the fixture keeps ownership, so it has to be
        // detached before client_ is destroyed.
        TVRTracker::setHttpClient(client_.get());
        TVRTracker::setBaseAddress(server_.url("/v1/"));
        eng::NativeBridge::setInstance(&bridge_);
        text("getDeviceId", "0f3a");
        text("getPackageId", "com.quorbit.games.tovrana");
        text("getCountry", "DE");
        text("getLanguage", "de");
        text("getBrand", "Big Phone");
        text("getOSVersion", "13");
        text("getVersion", "1.2");
    }
    void TearDown() override {
        // The order matters: the client stops first so that it delivers nothing more, then the
        // tracker lets go of it, and the queue is cleared last to drop replies that were already
        // waiting.
        client_->shutdown();
        TVRTracker::setHttpClient(nullptr);
        TVRTracker::setBaseAddress("");
        eng::NativeBridge::setInstance(nullptr);
        eng::MainThreadQueue::instance().clear();
    }
    void text(const char* method, std::string value) {
        bridge_.registerString(TVRPlatformBridge::kPlatformClass, method, "()Ljava/lang/String;",
                               [value](const eng::NativeArgs&) { return value; });
    }
    // Runs "frames" (the main-thread queue) until the log holds n reply lines;
    // returns how many frames ran.
    int pumpUntilReplies(const LogCapture& log, size_t n) {
        int frames = 0;
        // Gives up after 2000 frames, at least 4 s, without failing the test, so callers check the
        // log count themselves.
        while (log.count("track info event response code is") < n && frames < 2000) {
            eng::MainThreadQueue::instance().runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++frames;
        }
        return frames;
    }

    // Members are destroyed in reverse order, so the client goes before the bridge and the server.
    LoopbackHttpServer server_;
    eng::RegistryNativeBridge bridge_;
    std::unique_ptr<eng::HttpClient> client_;
};

TEST_F(TrackerTest, EventsArriveByteForByte) {
    LogCapture log;
    ASSERT_TRUE(TVRTracker::requestTrackInfo("Login", TVRTrackQuery::loginEvent(4)));
    ASSERT_TRUE(
        TVRTracker::requestTrackInfo("Pay", TVRTrackQuery::payEvent("GPA.33-1", "coins_1", 5000, 5800, 4)));
    ASSERT_TRUE(TVRTracker::requestTrackInfo("CoinItem", TVRTrackQuery::coinItemEvent(30, 2, 828, 4)));
    ASSERT_TRUE(TVRTracker::requestTrackInfo("CoinItem", TVRTrackQuery::coinItemEvent(0, 2, 826, 4)));
    // This shows that the requests arrived, not that the replies were handled; those still wait
    // for the queue to run.
    ASSERT_TRUE(server_.waitForRequests(4, std::chrono::seconds(5)));
    std::vector<std::string> lines = server_.requestLines();
    std::sort(lines.begin(), lines.end());  // requests may arrive in any order
    // Must be written in sorted order to match. The wins work out as 30 - 2 = 28 gained and a bet
    // of 2 lost. The brand was already encoded when the query was built, and its %20 arrives as it
    // is, not encoded a second time.
    std::vector<std::string> expected = {
        "GET /v1/CoinItem?PackageId=com.quorbit.games.tovrana_android&UserId=0f3a&Version=1.2&Lang=de"
        "&GainCoin=Coin:28:828&Level=4 HTTP/1.1",
        "GET /v1/CoinItem?PackageId=com.quorbit.games.tovrana_android&UserId=0f3a&Version=1.2&Lang=de"
        "&LostCoin=Coin:2:826&Level=4 HTTP/1.1",
        "GET /v1/Login?PackageId=com.quorbit.games.tovrana_android&UserId=0f3a&Country=DE&Lang=de"
        "&Brand=Big%20Phone&OsVersion=13&Version=1.2&Level=4 HTTP/1.1",
        "GET /v1/Pay?PackageId=com.quorbit.games.tovrana_android&UserId=0f3a&OrderId=GPA.33-1&PayType=android"
        "&GoodsId=coins_1&Num=1&Coin=Coin:5000:5800&Level=4&Version=1.2 HTTP/1.1",
    };
    EXPECT_EQ(lines, expected);
    // Checked before any frame has run: the address is logged when the event is sent, not when the
    // reply comes in.
    EXPECT_TRUE(log.contains("track info url is " + server_.url("/v1/Login?PackageId=")));
    pumpUntilReplies(log, 4);
    EXPECT_EQ(log.count("track info event response code is 404,-- "), 4u);  // the server knows no paths
}

TEST_F(TrackerTest, LongQueriesAreSentWhole) {
    LogCapture log;
    std::string longOrder(3000, 'q');
    ASSERT_TRUE(TVRTracker::requestTrackInfo("Pay", TVRTrackQuery::payEvent(longOrder, "g", 1, 2, 3)));
    ASSERT_TRUE(server_.waitForRequests(1, std::chrono::seconds(5)));
    // Searching for the start of the next field as well proves that the end of the long value was
    // not cut off.
    EXPECT_NE(server_.requestLines().at(0).find("OrderId=" + longOrder + "&PayType"), std::string::npos);
}

TEST_F(TrackerTest, UnencodedValuesCannotBreakTheAddress) {
    // Registering the method again replaces the value given in SetUp. The bridge wrapper does not
    // encode this one, so its space reaches the tracker as it is.
    text("getOSVersion", "Linux 6.1.0-13");
    ASSERT_TRUE(TVRTracker::requestTrackInfo("Login", TVRTrackQuery::loginEvent(1)));
    // Raw, # would start a fragment, a space would split the request line, and CR LF would end it
    // and begin a header.
    ASSERT_TRUE(
        TVRTracker::requestTrackInfo("Pay", TVRTrackQuery::payEvent("A#1 \xC3\xA9", "g\r\nX: y", 1, 2, 3)));
    ASSERT_TRUE(server_.waitForRequests(2, std::chrono::seconds(5)));
    std::vector<std::string> lines = server_.requestLines();
    // Sorting puts Login before Pay, so the indexes below do not depend on which request arrived
    // first.
    std::sort(lines.begin(), lines.end());
    EXPECT_NE(lines[0].find("&OsVersion=Linux%206.1.0-13&"), std::string::npos) << lines[0];
    // Bytes that would break the address are escaped while the colon stays, so the would-be header
    // ends up as part of the GoodsId value.
    EXPECT_NE(lines[1].find("&OrderId=A%231%20%C3%A9&PayType=android&GoodsId=g%0D%0AX:%20y&"),
              std::string::npos)
        << lines[1];
}

TEST_F(TrackerTest, FailuresAreLoggedAndTheFrameLoopNeverWaits) {
    server_.setResponse("/v1/Broken", LoopbackHttpServer::text(500, "oops"));
    server_.setBehaviour("/v1/Silent", LoopbackHttpServer::Behaviour::NeverAnswer);
    std::string deadUrl;
    {
        // The server lives just long enough to supply an address; once the block ends, nothing
        // listens there and the connection is refused.
        LoopbackHttpServer dead;
        deadUrl = dead.url("/v1/");
    }
    LogCapture log;
    // True means that the request was taken on; how it ended is found only in the log.
    EXPECT_TRUE(TVRTracker::requestTrackInfo("Broken", "a=1"));
    EXPECT_TRUE(TVRTracker::requestTrackInfo("Silent", "a=2"));
    // Requests already sent keep the address they were made with: Broken still gets its 500 from
    // the first server.
    TVRTracker::setBaseAddress(deadUrl);
    EXPECT_TRUE(TVRTracker::requestTrackInfo("Dead", "a=3"));
    // Frames keep running while the silent server holds its request: the loop
    // goes round many times before that request gives up.
    int frames = pumpUntilReplies(log, 3);
    // The silent request is held until its timeout of 700 ms, and a frame sleeps for 2 ms, so a
    // loop that never blocks passes 20 easily.
    EXPECT_GT(frames, 20);
    EXPECT_EQ(log.count("track info event response code is 500,-- "), 1u);
    EXPECT_EQ(log.count("track info event response code is 0,-- "),
              2u);  // refused and timed out, with reasons
    for (const std::string& line : log.lines()) {
        // rfind with position 0 matches only at the start of the line. Code 0 stands for no HTTP
        // reply, and the line must run on past this prefix with a reason.
        if (line.rfind("track info event response code is 0,-- ", 0) == 0) {
            EXPECT_GT(line.size(), std::string("track info event response code is 0,-- ").size()) << line;
        }
    }
}

TEST(TrackerOff, NothingIsSentWithoutAnAddressAndOneLineSaysSo) {
    LoopbackHttpServer server;
    TVRTracker::setBaseAddress("");
    LogCapture log;
    EXPECT_FALSE(TVRTracker::requestTrackInfo("Login", "x=1"));
    EXPECT_FALSE(TVRTracker::requestTrackInfo("Pay", "x=2"));
    // Two refused events share one line, so a build without an address does not fill its log.
    EXPECT_EQ(log.count("TRACK: no tracking address set"), 1u);
    EXPECT_FALSE(log.contains("track info url is"));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST(TrackerOff, BaseAddressGetsTheFixedPath) {
    // The path is added once: a missing slash is supplied, and an address that already ends in v1
    // does not get it twice. The empty address stays empty, which keeps tracking switched off.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://h:8080", "http://h:8080/v1/"},
        {"http://h:8080/", "http://h:8080/v1/"},
        {"http://h/v1", "http://h/v1/"},
        {"http://h/v1/", "http://h/v1/"},
        {"", ""},
    };
    for (const Case& c : cases) {
        TVRTracker::setBaseAddress(c.in);
        EXPECT_EQ(TVRTracker::baseAddress(), c.out) << c.in;
    }
    TVRTracker::setBaseAddress("");
}

}  // namespace
