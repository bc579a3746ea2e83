/*
 * Drives the HTTP client against a loopback server inside the test process and checks what
 * arrives, on which thread and how often. A request runs in the background, its answer is posted
 * to the main-thread queue, and the callback runs when the test pumps that queue in a loop that
 * imitates frames. Between them the tests cover success, network failure, refused schemes,
 * redirects, size and queue limits, cancelling, shutdown and waiting for idle. Time limits are
 * kept short, and the margins between them decide which request finishes first.
 */
#include "engine/HttpClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "engine/MainThreadQueue.h"
#include "engine/Ref.h"

using namespace eng;
using namespace std::chrono_literals;
using testing_support::LogCapture;
using testing_support::LoopbackHttpServer;

namespace {

using Clock = std::chrono::steady_clock;

// Stands in for the director's frames: runs the main-thread queue until done()
// or the limit. Returns the number of frames run, or -1 on the limit.
template <class Done>
int runFramesUntil(Done done, std::chrono::milliseconds limit = 10s) {
    // The condition is tested before the limit, so one that already holds returns 0 without
    // running the queue. That is why callers accept anything from 0 up and treat only -1 as
    // failure.
    auto end = Clock::now() + limit;
    int frames = 0;
    while (!done()) {
        if (Clock::now() > end) return -1;
        MainThreadQueue::instance().runPending();
        ++frames;
        std::this_thread::sleep_for(2ms);
    }
    return frames;
}

// Holds one answer and the thread it came on; the optional stays empty until the callback has run,
// which is how a test tells "not yet" from an empty reply.
struct Result {
    std::optional<HttpResponse> response;
    std::thread::id thread;
    bool done() const { return response.has_value(); }
    HttpCallback callback() {
        // The callback keeps a pointer to this object, so a Result must stay in place and alive
        // for as long as its request could still answer.
        return [this](const HttpResponse& r) {
            response = r;
            thread = std::this_thread::get_id();
        };
    }
};

HttpClientOptions quick() {
    HttpClientOptions o;
    // Both limits lie well below the 10 s that runFramesUntil() allows, so a stuck request ends as
    // a failed answer before the loop gives up.
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 3000;
    return o;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The queue is shared by the whole process. Clearing it before and after keeps a callback from
    // one test, which may point at that test's locals, from running in the next.
    void SetUp() override { MainThreadQueue::instance().clear(); }
    void TearDown() override { MainThreadQueue::instance().clear(); }
    LoopbackHttpServer server;
};

}  // namespace

TEST_F(HttpClientTest, AnswersArriveOnTheMainThreadWithStatusAndBody) {
    server.setResponse("/hello", LoopbackHttpServer::text(200, "hi there"));
    HttpClient client(quick());
    Result ok, missing;
    EXPECT_TRUE(client.get(server.url("/hello?Brand=big%20phone&Level=3"), ok.callback(), "greeting"));
    EXPECT_TRUE(client.get(server.url("/nowhere"), missing.callback()));
    // Holds however fast the server is, since nothing has pumped the queue yet.
    EXPECT_FALSE(ok.done()) << "callbacks never run inside send()";
    ASSERT_GE(runFramesUntil([&] { return ok.done() && missing.done(); }), 0);

    EXPECT_EQ(ok.thread, std::this_thread::get_id());
    EXPECT_EQ(ok.response->statusCode, 200);
    EXPECT_EQ(ok.response->body, "hi there");
    EXPECT_EQ(ok.response->tag, "greeting");
    EXPECT_EQ(ok.response->errorText, "");
    EXPECT_TRUE(ok.response->succeeded());

    EXPECT_EQ(missing.response->statusCode, 404);
    EXPECT_EQ(missing.response->errorText, "") << "a 404 is an answer, not a transfer failure";
    EXPECT_FALSE(missing.response->succeeded());

    auto lines = server.requestLines();
    ASSERT_EQ(lines.size(), 2u);
    // The two requests may reach the server in either order, so the line is looked for in both
    // places. It must match to the letter: the escaped space stays %20 and the query is not
    // encoded again.
    EXPECT_TRUE(lines[0] == "GET /hello?Brand=big%20phone&Level=3 HTTP/1.1" ||
                lines[1] == "GET /hello?Brand=big%20phone&Level=3 HTTP/1.1");
    EXPECT_EQ(client.outstanding(), 0u);

    // A plain GET: the host and what the transfer library always sends, no
    // header of our own (no User-Agent).
    for (const auto& request : server.requests()) {
        std::vector<std::string> names;
        size_t at = request.head.find("\r\n");
        // Here at marks the line break before the next header, starting with the one that ends the
        // request line. Each round takes the text up to the following break and keeps the part
        // before the colon, so "Accept: x" gives "Accept". The blank line closing the head yields
        // an empty string and is skipped.
        while (at != std::string::npos && at + 2 < request.head.size()) {
            size_t end = request.head.find("\r\n", at + 2);
            std::string header = request.head.substr(at + 2, end - at - 2);
            if (!header.empty()) names.push_back(header.substr(0, header.find(':')));
            at = end;
        }
        EXPECT_EQ(names, (std::vector<std::string>{"Host", "Accept"})) << request.head;
    }
}

TEST_F(HttpClientTest, DeadAndSilentServersFailWithoutHoldingUpFrames) {
    // A bound socket that does not listen: connecting to it is refused.
    int closedSock = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which makes the system pick a free one; getsockname() then reports
    // which. The socket is kept open until the end of the test so that no other program can take
    // the port and answer on it.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::bind(closedSock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::getsockname(closedSock, reinterpret_cast<sockaddr*>(&addr), &len), 0);
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/v1/Login";

    server.setBehaviour("/silent", LoopbackHttpServer::Behaviour::NeverAnswer);
    server.setBehaviour("/hangup", LoopbackHttpServer::Behaviour::CloseAtOnce);
    server.setResponse("/fine", LoopbackHttpServer::text(200, "fine"));
    LoopbackHttpServer::Response slowReply = LoopbackHttpServer::text(200, "late but fine");
    slowReply.delay = 150ms;
    server.setResponse("/slow", slowReply);
    HttpClient client;  // 15 s by default; shortened for the requests from now on
    HttpClientOptions o = quick();
    // The limit sits between the two slow cases: the reply delayed by 150 ms still gets through,
    // while the silent server is given up after 400 ms.
    o.totalTimeoutMs = 400;
    client.setOptions(o);
    Result refused, silent, hangup, fine, slow;
    client.get(server.url("/slow"), slow.callback());
    client.get(refusedUrl, refused.callback());
    client.get(server.url("/silent"), silent.callback());
    client.get(server.url("/hangup"), hangup.callback());
    client.get(server.url("/fine"), fine.callback());

    // Transfers run side by side: the silent server does not hold up the others.
    int framesToFine = runFramesUntil([&] { return fine.done(); });
    ASSERT_GE(framesToFine, 0);
    EXPECT_FALSE(silent.done());
    int frames =
        runFramesUntil([&] { return refused.done() && silent.done() && hangup.done() && slow.done(); });
    ASSERT_GE(frames, 0);
    // Each frame sleeps at least 2 ms, so 400 ms allows some 200 frames at best. Asking for just
    // over 20 leaves room for a busy machine but still catches a loop that blocks on the transfer.
    EXPECT_GT(frames, 20) << "the frame loop kept running while the silent server held its request";

    // Status 0 means that no HTTP answer came at all; the reason is then in errorText.
    EXPECT_EQ(refused.response->statusCode, 0);
    EXPECT_NE(refused.response->errorText, "");
    EXPECT_EQ(silent.response->statusCode, 0);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(silent.response->errorText.find("imed out"), std::string::npos) << silent.response->errorText;
    EXPECT_EQ(hangup.response->statusCode, 0);
    EXPECT_NE(hangup.response->errorText, "");
    EXPECT_TRUE(fine.response->succeeded());
    EXPECT_EQ(slow.response->body, "late but fine");
    ::close(closedSock);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAreFetchedAlsoAfterRedirects) {
    HttpClient client(quick());
    // Besides foreign schemes the list has an empty URL, one with no scheme, and "httpx", which a
    // check for the bare prefix "http" would let through.
    const char* refusedAtOnce[] = {"ftp://127.0.0.1/x",  "file:///etc/passwd", "gopher://127.0.0.1/", "",
                                   "127.0.0.1/v1/Login", "httpx://127.0.0.1/"};
    for (const char* url : refusedAtOnce) {
        LogCapture logs;
        Result r;
        // The false return and the later callback both report the refusal. A caller that cleans up
        // in its callback needs nothing extra for this case, but one that also acts on the return
        // value would handle it twice.
        EXPECT_FALSE(client.get(url, r.callback(), "t")) << url;
        EXPECT_EQ(logs.count("HTTP: GET"), 1u) << url;
        EXPECT_FALSE(r.done()) << "even a refusal answers through the main-thread queue";
        ASSERT_GE(runFramesUntil([&] { return r.done(); }), 0);
        EXPECT_NE(r.response->errorText, "") << url;
        EXPECT_EQ(r.response->tag, "t");
    }

    server.setResponse("/tofile", LoopbackHttpServer::redirect(302, "file:///etc/passwd"));
    server.setResponse("/toftp", LoopbackHttpServer::redirect(301, "ftp://127.0.0.1/"));
    server.setResponse("/loop", LoopbackHttpServer::redirect(302, "/loop"));
    server.setResponse("/hop", LoopbackHttpServer::redirect(302, server.url("/end")));
    server.setResponse("/end", LoopbackHttpServer::text(200, "arrived"));
    Result toFile, toFtp, loop, hop;
    // These first addresses are plain HTTP, so get() accepts them; a bad redirect target can show
    // up only later, in the answer.
    EXPECT_TRUE(client.get(server.url("/tofile"), toFile.callback()));
    EXPECT_TRUE(client.get(server.url("/toftp"), toFtp.callback()));
    EXPECT_TRUE(client.get(server.url("/loop"), loop.callback()));
    EXPECT_TRUE(client.get(server.url("/hop"), hop.callback()));
    ASSERT_GE(runFramesUntil([&] { return toFile.done() && toFtp.done() && loop.done() && hop.done(); }), 0);
    EXPECT_FALSE(toFile.response->succeeded());
    // An empty body shows that nothing of the local file reached the caller.
    EXPECT_EQ(toFile.response->body, "");
    EXPECT_NE(toFile.response->errorText, "");
    EXPECT_NE(toFtp.response->errorText, "");
    EXPECT_NE(loop.response->errorText, "");
    EXPECT_EQ(hop.response->body, "arrived");

    size_t loopRequests = 0;
    for (const auto& line : server.requestLines())
        if (line == "GET /loop HTTP/1.1") ++loopRequests;
    EXPECT_EQ(loopRequests, 6u) << "the first request and 5 redirects, no more";
}

TEST_F(HttpClientTest, QueueIsBoundedAndOversizedBodiesAreCut) {
    server.setBehaviour("/silent", LoopbackHttpServer::Behaviour::NeverAnswer);
    HttpClientOptions o = quick();
    o.maxOutstanding = 3;
    o.maxBodyBytes = 1000;
    HttpClient client(o);

    Result held[3], over;
    // Three requests to a server that stays silent fill all the places and hold them, so the next
    // one is over the limit whatever the timing.
    for (auto& h : held) EXPECT_TRUE(client.get(server.url("/silent"), h.callback()));
    {
        LogCapture logs;
        EXPECT_FALSE(client.get(server.url("/silent"), over.callback()));
        EXPECT_TRUE(logs.contains("request queue full"));
    }
    // The refused request still gets its answer through the queue, even though it took no place:
    // the count below stays at 3.
    ASSERT_GE(runFramesUntil([&] { return over.done(); }), 0);
    EXPECT_NE(over.response->errorText.find("queue full"), std::string::npos);
    EXPECT_EQ(client.outstanding(), 3u);
    for (auto& h : held) EXPECT_FALSE(h.done());
    // Shutting down gives up the held requests at once instead of waiting for their 3 s limit.
    client.shutdown();
    EXPECT_EQ(client.outstanding(), 0u);

    // Hostile bodies: announced too large, or just never ending.
    LoopbackHttpServer::Response announced = LoopbackHttpServer::text(200, std::string(5000, 'x'));
    LoopbackHttpServer::Response unannounced = announced;
    // Without a length header the size shows only as the bytes come in, so the limit has to be
    // applied to what has been received and not just to what was announced.
    unannounced.withLength = false;
    server.setResponse("/announced", announced);
    server.setResponse("/unannounced", unannounced);
    // Exactly 1000 bytes still pass: the limit is the largest size allowed, not the first one
    // refused.
    server.setResponse("/fits", LoopbackHttpServer::text(200, std::string(1000, 'y')));
    // A fresh client is needed, because the first one takes no more requests after its shutdown.
    HttpClient capped(o);
    Result a, u, f;
    capped.get(server.url("/announced"), a.callback());
    capped.get(server.url("/unannounced"), u.callback());
    capped.get(server.url("/fits"), f.callback());
    ASSERT_GE(runFramesUntil([&] { return a.done() && u.done() && f.done(); }), 0);
    for (Result* r : {&a, &u}) {
        EXPECT_NE(r->response->errorText.find("larger than 1000 bytes"), std::string::npos)
            << r->response->errorText;
        // The part received before the cut is thrown away, so a caller can't mistake it for a
        // whole reply.
        EXPECT_EQ(r->response->body, "");
        EXPECT_FALSE(r->response->succeeded());
    }
    EXPECT_EQ(f.response->body.size(), 1000u);
}

namespace {
// Captured by callbacks below, this shows when a closure is destroyed: its reference count falls
// as copies of the callback go away.
struct Probe : Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};
}  // namespace

TEST_F(HttpClientTest, CancelledAndShutDownRequestsNeverCallBack) {
    server.setResponse("/fast", LoopbackHttpServer::text(200, "fast"));
    server.setBehaviour("/silent", LoopbackHttpServer::Behaviour::NeverAnswer);
    HttpClientOptions o = quick();
    o.maxConcurrent = 1;  // the second request of the dialog waits behind the first
    o.totalTimeoutMs = 600;
    HttpClient client(o);

    // Only the addresses of these two ints matter. They act as owner keys, and cancelling picks
    // out the requests that were sent with the same pointer.
    int dialog = 0, other = 0;
    int deaths = 0;
    RefPtr<Probe> probe = adopt(new Probe(&deaths));
    bool dialogCalled = false;
    Result kept;
    client.get(
        server.url("/silent"), [&dialogCalled, probe](const HttpResponse&) { dialogCalled = true; }, "",
        &dialog);
    client.get(
        server.url("/fast"), [&dialogCalled, probe](const HttpResponse&) { dialogCalled = true; }, "",
        &dialog);
    client.get(server.url("/fast"), kept.callback(), "", &other);
    // One reference is held by the local handle and one by each of the two stored callbacks. A
    // client that kept an extra copy of a callback would show up here as a higher count.
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    // Waiting for the first request to arrive makes sure that the cancel meets one transfer under
    // way and one still in line, which are different cases.
    ASSERT_TRUE(server.waitForRequests(1, 5s));
    client.cancelRequestsOf(&dialog);
    EXPECT_EQ(probe->getReferenceCount(), 1u) << "cancelling drops the callbacks at once, on this thread";
    probe.reset();
    EXPECT_EQ(deaths, 1);

    // With a single slot, this request can run only once the cancelled silent one has given up its
    // place.
    ASSERT_GE(runFramesUntil([&] { return kept.done(); }), 0);
    EXPECT_FALSE(dialogCalled);
    // The two are the silent request and the kept one.
    EXPECT_EQ(server.requestCount(), 2u) << "the cancelled request that had not started was never sent";

    // A reply that reached the main-thread queue after its client was gone.
    Result late;
    {
        HttpClient shortLived(o);
        shortLived.get(server.url("/fast"), late.callback());
        auto end = Clock::now() + 5s;
        // Waits for the reply to be queued without running it, so that the client is destroyed at
        // just that point. The limit of 5 s keeps a lost reply from hanging the test.
        while (MainThreadQueue::instance().pending() == 0 && Clock::now() < end)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(MainThreadQueue::instance().pending(), 1u);
    }
    // The queued entry still runs, but it must notice that its client is gone and leave the
    // callback alone.
    MainThreadQueue::instance().runPending();
    EXPECT_FALSE(late.done());

    // Shutting down with a transfer under way that would take 15 s.
    HttpClient slow;
    Result never;
    slow.get(server.url("/silent"), never.callback());
    // Counts from the start of the test: silent, kept, the short-lived client's request and now
    // this one make four.
    ASSERT_TRUE(server.waitForRequests(4, 5s));
    slow.shutdown();
    // After shutdown a request is refused without any callback, unlike the refusals for a full
    // queue or a bad URL, which do answer.
    EXPECT_FALSE(slow.get(server.url("/fast"), never.callback()));
    MainThreadQueue::instance().runPending();
    EXPECT_FALSE(never.done());
}

TEST_F(HttpClientTest, WaitingUntilIdleLetsTheLastRequestsGoOutAndGivesUpOnSilence) {
    LoopbackHttpServer::Response slowReply = LoopbackHttpServer::text(200, "late");
    slowReply.delay = 150ms;
    server.setResponse("/slow", slowReply);
    server.setBehaviour("/silent", LoopbackHttpServer::Behaviour::NeverAnswer);
    HttpClient client(quick());
    EXPECT_TRUE(client.waitUntilIdle(0ms)) << "nothing sent, nothing to wait for";

    client.get(server.url("/slow"), [](const HttpResponse&) {});
    // The reply takes 150 ms, so true has to come from the request finishing and not from the 5 s
    // running out.
    EXPECT_TRUE(client.waitUntilIdle(5s));
    EXPECT_EQ(server.requestCount(), 1u);

    client.get(server.url("/silent"), [](const HttpResponse&) {});
    auto start = Clock::now();
    EXPECT_FALSE(client.waitUntilIdle(200ms));
    // The bound of 2 s lies between the 200 ms asked for and the 3 s transfer limit, so it tells
    // the two apart even on a slow machine.
    EXPECT_LT(Clock::now() - start, 2s) << "the wait ends at its limit, not the transfer's timeout";
}
