/*
 * Runs JSON loads and file downloads against a loopback server, in the background and
 * synchronously. A background call returns a fetcher at once; asking that fetcher for its result
 * waits for the worker, and by then the receiver's callback has been counted. The transfer limits
 * and the main-thread queue are shared by the whole process, so the fixture sets them up before
 * each test, and afterwards runs the queue before it restores the default limits.
 */
#include "platform/NetFetcher.h"

#include <cJSON.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/MainThreadQueue.h"

namespace {

using testing_support::LoopbackHttpServer;
using testing_support::TempDir;

// Callback target that counts its calls. It is reference counted so that a test can see who still
// holds it, and the counter is atomic because a worker may raise it while the test thread polls.
class Receiver : public eng::Ref {
public:
    void done() { calls.fetch_add(1); }
    std::atomic<int> calls{0};
};

class NetFetcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().clear();
        // Short limits let a stalled transfer end within about three seconds, which is inside the
        // time waitForCalls allows.
        NetFetcher::Limits limits;
        limits.connectSeconds = 2;
        limits.lowSpeedSeconds = 1;
        limits.totalSeconds = 3;
        NetFetcher::setLimits(limits);
        server_.setResponse("/data.json",
                            LoopbackHttpServer::text(200, R"({"coins": 1200, "name": "pack"})"));
        server_.setResponse("/page.html", LoopbackHttpServer::text(200, "<html>not json</html>"));
        // The explicit length keeps the zero byte and the B; built from the literal alone, the
        // string would end after A.
        server_.setResponse("/a.bin", LoopbackHttpServer::text(200, std::string("A\0B", 3)));
        // Status 201 shows that a success code other than 200 is accepted for a download.
        server_.setResponse("/b.bin", LoopbackHttpServer::text(201, "second"));
        server_.setResponse("/error.json", LoopbackHttpServer::text(500, R"({"error": 1})"));
        receiver_ = eng::adopt(new Receiver());
    }
    void TearDown() override {
        // Runs first so that work handed over by this test's workers is finished before the next
        // test clears the queue.
        drain();
        NetFetcher::setLimits(NetFetcher::Limits());
    }
    // Lets the workers' hand-overs to the main thread run and the pool drain,
    // as the frame loop would.
    void drain() {
        // Fifty rounds with a 2 ms sleep take at least 100 ms. The loop waits for a span of time
        // and not for a condition, so it cannot tell whether a worker is still busy.
        for (int i = 0; i < 50; ++i) {
            eng::MainThreadQueue::instance().runPending();
            eng::AutoreleasePool::current().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Polls for at least 5 s (2500 times 2 ms) before giving up. It does not run the main-thread
    // queue, so a call seen here was made without help from the frame loop.
    bool waitForCalls(int n) {
        for (int i = 0; i < 2500 && receiver_->calls.load() < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return receiver_->calls.load() >= n;
    }

    LoopbackHttpServer server_;
    eng::RefPtr<Receiver> receiver_;
    TempDir dir_;
};

TEST_F(NetFetcherTest, LoadJsonInTheBackground) {
    eng::RefPtr<NetFetcher> f =
        NetFetcher::loadJSON(server_.url("/data.json"), receiver_.get(), netfetcher_selector(Receiver::done));
    ASSERT_TRUE(f);
    // Waits for the worker, which is why the call count can be checked below without polling.
    cJSON* tree = f->getResultJSON();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(cJSON_GetObjectItem(tree, "coins")->valueint, 1200);
    EXPECT_EQ(receiver_->calls.load(), 1);
    // The tree belongs to the fetcher and is given back through it, so the local pointer must not
    // be used after this. A later request for the result then yields null.
    f->freeResultJSON();
    EXPECT_EQ(f->getResultJSONSynchronous(), nullptr);
}

TEST_F(NetFetcherTest, LoadJsonCallsBackAlsoWhenThereIsNoJson) {
    // Three different ways to end without a tree: a body that is not JSON, a path the server does
    // not know, and valid JSON sent with status 500. The last shows that the status counts as well
    // as the body.
    for (const char* path : {"/page.html", "/missing.json", "/error.json"}) {
        eng::RefPtr<NetFetcher> f =
            NetFetcher::loadJSON(server_.url(path), receiver_.get(), netfetcher_selector(Receiver::done));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getResultJSON(), nullptr) << path;
    }
    EXPECT_EQ(receiver_->calls.load(), 3);

    EXPECT_NE(NetFetcher::loadJSONSynchronous(server_.url("/data.json")), nullptr);
    EXPECT_EQ(NetFetcher::loadJSONSynchronous(server_.url("/page.html")), nullptr);
    EXPECT_EQ(NetFetcher::loadJSONSynchronous(server_.url("/missing.json")), nullptr);
}

TEST_F(NetFetcherTest, CallerNeedNotKeepTheFetcher) {
    // Nobody holds the fetcher once the pool drains; it keeps itself (and its
    // target) alive until its worker has ended.
    server_.setBehaviour("/slow.json", LoopbackHttpServer::Behaviour::NeverAnswer);
    ASSERT_NE(
        NetFetcher::loadJSON(server_.url("/slow.json"), receiver_.get(), netfetcher_selector(Receiver::done)),
        nullptr);
    eng::AutoreleasePool::current().drain();
    // One reference is the fixture's and the other belongs to the running fetcher.
    EXPECT_EQ(receiver_->getReferenceCount(), 2u);
    ASSERT_TRUE(waitForCalls(1));  // the stalled transfer gives up by the low-speed limit
    // The callback comes before the fetcher lets go of its target. That release needs the queue
    // and the pool to run, so the count falls back to one only after this.
    drain();
    EXPECT_EQ(receiver_->getReferenceCount(), 1u);
}

TEST_F(NetFetcherTest, DownloadFile) {
    std::string path = dir_.file("a.bin");
    eng::RefPtr<NetFetcher> f = NetFetcher::downloadFile(server_.url("/a.bin"), path, receiver_.get(),
                                                         netfetcher_selector(Receiver::done));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->getResultDownload());
    EXPECT_EQ(receiver_->calls.load(), 1);
    std::string got;
    ASSERT_TRUE(eng::FileUtils::readFile(path, got));
    EXPECT_EQ(got, std::string("A\0B", 3));

    // A 404 calls nobody and leaves the file that was there.
    testing_support::LogCapture log;
    eng::RefPtr<NetFetcher> g = NetFetcher::downloadFile(server_.url("/gone.bin"), path, receiver_.get(),
                                                         netfetcher_selector(Receiver::done));
    // True although the server answered 404: this result does not say that a file was stored. The
    // log line and the untouched file show the failure.
    EXPECT_TRUE(g->getResultDownload());
    EXPECT_EQ(receiver_->calls.load(), 1);
    EXPECT_TRUE(log.contains("!!! Response code: 404"));
    ASSERT_TRUE(eng::FileUtils::readFile(path, got));
    EXPECT_EQ(got, std::string("A\0B", 3));
    EXPECT_FALSE(eng::FileUtils::isFileExist(path + ".part"));

    // Unlike the background result above, the synchronous form reports the 404 in its return
    // value, and it leaves no empty target file behind.
    EXPECT_FALSE(NetFetcher::downloadFileSynchronous(server_.url("/gone.bin"), dir_.file("new.bin")));
    EXPECT_FALSE(eng::FileUtils::isFileExist(dir_.file("new.bin")));
    EXPECT_TRUE(NetFetcher::downloadFileSynchronous(server_.url("/b.bin"), dir_.file("new.bin")));
    // Missing parent directories are not created, so a good reply still fails when the file cannot
    // be opened.
    EXPECT_FALSE(NetFetcher::downloadFileSynchronous(server_.url("/b.bin"), dir_.file("no/such/dir/x")));
    EXPECT_TRUE(log.contains("!!! Failed to create file on the disk"));
}

TEST_F(NetFetcherTest, DownloadFileList) {
    // The middle address fails on purpose: the third file must still arrive, and the receiver is
    // called once for the whole list and not once per file.
    NetFetcher::DownloadList list = {
        {server_.url("/a.bin"), dir_.file("1")},
        {server_.url("/gone.bin"), dir_.file("2")},
        {server_.url("/b.bin"), dir_.file("3")},
    };
    eng::RefPtr<NetFetcher> f =
        NetFetcher::downloadFileList(list, receiver_.get(), netfetcher_selector(Receiver::done));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->getResultDownload());
    EXPECT_EQ(receiver_->calls.load(), 1);
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir_.file("1")));
    EXPECT_FALSE(eng::FileUtils::isFileExist(dir_.file("2")));
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir_.file("3")));
    std::vector<std::string> lines = server_.requestLines();
    ASSERT_EQ(lines.size(), 3u);  // one after the other, in list order
    EXPECT_EQ(lines[0], "GET /a.bin HTTP/1.1");
    EXPECT_EQ(lines[1], "GET /gone.bin HTTP/1.1");
    EXPECT_EQ(lines[2], "GET /b.bin HTTP/1.1");

    // An empty list still completes and calls back, taking the count from 1 to 2.
    eng::RefPtr<NetFetcher> empty =
        NetFetcher::downloadFileList({}, receiver_.get(), netfetcher_selector(Receiver::done));
    EXPECT_TRUE(empty->getResultDownload());
    EXPECT_EQ(receiver_->calls.load(), 2);
}

TEST_F(NetFetcherTest, OnlyWebAddresses) {
    // The file exists and holds valid JSON, so the null below comes from the kind of address and
    // not from unreadable content.
    std::string secret = dir_.file("secret");
    eng::FileUtils::writeFile(secret, "{\"x\":1}");
    EXPECT_EQ(NetFetcher::loadJSONSynchronous("file://" + secret), nullptr);
}

}  // namespace
