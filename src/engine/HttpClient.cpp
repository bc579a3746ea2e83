/*
 * Accepts GET requests on the main thread, checks them and queues them for a transport. Each
 * accepted or refused request gets an id: the callback stays in the core's waiting table under it,
 * while the job handed to the transport carries only plain data. The mutex guards the core's
 * pending jobs, running count, options and stopping flag; the waiting table, the id counter and
 * the closed flag are used here without it, so they belong to the main thread.
 */
#include "engine/HttpClient.h"

#include <cassert>
#include <vector>

#include "engine/HttpClientCore.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace eng {

namespace {

bool isHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t i = 0;
        for (; prefix[i]; ++i) {
            if (i >= url.size()) return false;
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

// Null until instance() has run, which lets a caller look for the client without creating it.
HttpClient* sharedClient = nullptr;  // main thread only, like instance()

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    sharedClient = &client;
    return client;
}

HttpClient* HttpClient::existingInstance() {
    return sharedClient;
}

HttpClient::HttpClient(const HttpClientOptions& options)
    : options_(options), core_(std::make_shared<HttpClientCore>()), mainThread_(std::this_thread::get_id()) {
    // The queue must outlive the client: made first, it is destroyed last.
    MainThreadQueue::instance();
    // The core needs its options before the transport is built on it.
    setOptions(options);
    core_->transport = makeHttpTransport(*core_);
}

HttpClient::~HttpClient() {
    shutdown();
}

// The id must already be in the waiting table, since the response is posted under it.
void HttpClient::refuse(uint64_t id, const std::string& url, const std::string& tag, const std::string& why) {
    log("HTTP: GET %s refused: %s", url.c_str(), why.c_str());
    HttpResponse r;
    r.url = url;
    r.tag = tag;
    r.errorText = why;
    core_->post(id, std::move(r));
}

bool HttpClient::send(HttpRequest request) {
    assert(std::this_thread::get_id() == mainThread_ && "HttpClient::send belongs on the main thread");
    HttpClientCore& core = *core_;
    // Here the callback is dropped without a response; the refusals further down post one.
    if (core.closed) {
        log("HTTP: GET %s refused: the client is shut down", request.url.c_str());
        return false;
    }
    uint64_t id = core.nextId++;
    // Filed before the checks and before the job is queued, because a response for this id may be
    // posted from then on.
    core.waiting[id] = HttpClientCore::Waiting{request.owner, std::move(request.onComplete)};

    if (!isHttpUrl(request.url)) {
        refuse(id, request.url, request.tag, "only http and https addresses are allowed");
        return false;
    }
    // A zero byte would cut the address short wherever it is used as a C string. Only its first
    // 200 bytes are logged and returned.
    if (request.url.size() > options_.maxUrlBytes || request.url.find('\0') != std::string::npos) {
        refuse(id, request.url.substr(0, 200), request.tag, "malformed or overlong address");
        return false;
    }
    if (!core.transport->available()) {
        refuse(id, request.url, request.tag, "the HTTP client is not available");
        return false;
    }
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        // Running jobs count as well: with a limit of 4, three pending and one running leave no
        // room. The result is kept in queued so that refuse and wake run without the lock.
        if (core.pending.size() + core.running < options_.maxOutstanding) {
            core.pending.push_back(HttpJob{id, request.url, request.tag, request.owner});
            queued = true;
        }
    }
    if (!queued) {
        refuse(id, request.url, request.tag,
               "request queue full (" + std::to_string(options_.maxOutstanding) + " waiting or in flight)");
        return false;
    }
    core.transport->wake();
    return true;
}

// Jobs already running are not stopped and still count as outstanding; they merely have no
// callback left. A null owner matches the requests sent with a null owner.
void HttpClient::cancelRequestsOf(const void* owner) {
    assert(std::this_thread::get_id() == mainThread_ &&
           "HttpClient::cancelRequestsOf belongs on the main thread");
    HttpClientCore& core = *core_;
    std::vector<HttpCallback> dropped;  // destroyed here, on the main thread, after the lock
    for (auto it = core.waiting.begin(); it != core.waiting.end();) {
        if (it->second.owner == owner) {
            // Moved out before the erase, so destructors of captured objects cannot run while the
            // table is being walked.
            dropped.push_back(std::move(it->second.callback));
            it = core.waiting.erase(it);
        } else {
            ++it;
        }
    }
    std::lock_guard<std::mutex> lock(core.mutex);
    for (auto it = core.pending.begin(); it != core.pending.end();) {
        it = it->owner == owner ? core.pending.erase(it) : it + 1;
    }
}

void HttpClient::setOptions(const HttpClientOptions& options) {
    // send reads this copy without a lock; the core's copy is written under the mutex.
    options_ = options;
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->options = options;
}

size_t HttpClient::outstanding() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    // Callbacks still waiting to run are not counted, so zero does not mean that all of them have
    // been called.
    return core_->pending.size() + core_->running;
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (outstanding() > 0) {
        // A transport that moves only while the main thread is back in its
        // event loop (a page's fetch) gains nothing from waiting here.
        if (!core_->transport->progressesWhileMainThreadWaits()) return false;
        // A limit of zero amounts to a single check. The 5 ms sleep can overrun the deadline
        // slightly.
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The order matters: closed turns away new sends, stopping and the emptied queue leave the
// transport nothing to start, and the count is zeroed only after stop. The remaining callbacks are
// destroyed uncalled. A second call, such as the destructor's, does nothing.
void HttpClient::shutdown() {
    HttpClientCore& core = *core_;
    if (core.closed) return;
    core.closed = true;
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        core.stopping = true;
        core.pending.clear();
    }
    core.transport->stop();
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        core.running = 0;  // what was under way is abandoned
    }
    core.waiting.clear();
}

}  // namespace eng
