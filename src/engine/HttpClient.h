#pragma once
// The engine's HTTP client: GET requests, several at once, performed by the
// build's transport (engine/HttpTransport.h: libcurl on one worker thread of
// the client's own, or the browser's fetch in the web build); each request's
// completion callback runs later on the main thread, from the main-thread
// queue (eng::runOnMainThread), never inside send().
//
// Hostile or dead servers cost bounded time and memory: connect and total
// timeouts, http and https only (also after redirects, at most 5 of them), a
// bound on requests in flight or waiting (over it a request fails at once),
// and a cap on the size of a reply body. Nothing here blocks the main thread.
//
// Lifetime: callbacks are kept and destroyed on the main thread only, so they
// may hold reference-counted objects. A requester that goes away first calls
// cancelRequestsOf(itself): its callbacks are dropped and never run. After
// shutdown() (or the client's destruction) no callback runs any more.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace eng {

struct HttpClientCore;

struct HttpResponse {
    std::string url;  // as requested
    std::string tag;  // the request's tag, handed back
    // HTTP status of the last answer, 0 when no answer arrived.
    long statusCode = 0;
    // Empty when the transfer completed (whatever its status); otherwise why
    // it did not (refused, timed out, connection refused, body too large ...).
    std::string errorText;
    std::string body;
    bool succeeded() const { return errorText.empty() && statusCode >= 200 && statusCode < 300; }
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequest {
    std::string url;
    std::string tag;
    // Whatever object the request belongs to, for cancelRequestsOf(); may be null.
    const void* owner = nullptr;
    HttpCallback onComplete;  // may be empty
};

struct HttpClientOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    long maxRedirects = 5;
    // Requests waiting or in flight; one more is refused at once.
    size_t maxOutstanding = 64;
    // Transfers the worker runs at the same time.
    size_t maxConcurrent = 4;
    size_t maxBodyBytes = 4u << 20;
    size_t maxUrlBytes = 16u << 10;
};

class HttpClient {
public:
    // The process-wide client with the default options, created on first use,
    // which must be on the main thread.
    static HttpClient& instance();
    // The process-wide client if something has used it, else null (creates nothing).
    static HttpClient* existingInstance();

    explicit HttpClient(const HttpClientOptions& options = HttpClientOptions());
    ~HttpClient();  // shutdown()
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. Queues a GET. False when it was refused at once (not
    // http/https, queue full, bad address): a log line says why and the
    // callback still follows, with errorText set. After shutdown: false, no
    // callback.
    bool send(HttpRequest request);
    bool get(const std::string& url, HttpCallback onComplete, const std::string& tag = "",
             const void* owner = nullptr) {
        return send(HttpRequest{url, tag, owner, std::move(onComplete)});
    }

    // Main thread only. Drops the callbacks of every request of owner, and the
    // requests themselves that have not started yet.
    void cancelRequestsOf(const void* owner);

    // Requests waiting or in flight.
    size_t outstanding() const;
    // Waits, in real time, until nothing is outstanding or `limit` has passed;
    // true when idle. For the end of a program that wants its last requests out.
    bool waitUntilIdle(std::chrono::milliseconds limit) const;

    // Main thread only. Ends the transfers under way, joins the worker and drops
    // every callback not yet run. Safe to call twice.
    void shutdown();

    const HttpClientOptions& options() const { return options_; }
    // Main thread only. Applies to requests that start from now on (tests
    // shorten the timeouts of the shared client this way).
    void setOptions(const HttpClientOptions& options);

private:
    void refuse(uint64_t id, const std::string& url, const std::string& tag, const std::string& why);

    HttpClientOptions options_;
    std::shared_ptr<HttpClientCore> core_;
    std::thread::id mainThread_;
};

}  // namespace eng
