/*
 * Performs GET requests on one worker thread through libcurl's multi interface and brings the
 * results back to the main thread. send() files the callback under an id in a main-thread map,
 * queues a Job under the mutex and wakes the worker. The worker turns jobs into curl transfers and
 * posts each response to the main-thread queue, where deliver() looks the id up and runs the
 * callback. The callback itself never crosses threads. Cancelling removes the map entry, which
 * makes a later delivery do nothing.
 */
#include "engine/HttpClient.h"

#include <curl/curl.h>

#include <cassert>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace eng {

namespace {

// The worker's half of a request; the callback stays behind in Core::waiting under the same id.
// owner is only compared, never dereferenced, so it may point to an object that is gone.
struct Job {
    uint64_t id;
    std::string url;
    std::string tag;
    const void* owner;
};

// One transfer under way on the worker.
struct Transfer {
    Job job;
    CURL* easy = nullptr;
    size_t maxBody = 0;
    bool tooLarge = false;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t onBodyBlock(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // Counts the bytes as they arrive, which also bounds a body whose length the server did not
    // announce. A body of exactly maxBody bytes still passes.
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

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

void initCurlOnce() {
    // libcurl's global setup belongs to the process, while several clients may exist, so the flag
    // is shared by them all.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// Shared by the client, its worker and the deliveries waiting in the
// main-thread queue, so a late delivery never touches a dead client.
struct HttpClient::Core {
    // Set before the worker starts and not changed while it runs, so it is read without the lock.
    // While the worker runs, the main thread uses it only for curl_multi_wakeup, which libcurl
    // allows from another thread.
    CURLM* multi = nullptr;

    // Guarded by mutex: what the worker and the main thread share.
    mutable std::mutex mutex;
    HttpClientOptions options;
    std::deque<Job> pending;
    // Jobs taken from pending whose response has not been posted yet. Together with pending.size()
    // it gives the load that send() limits and outstanding() reports.
    size_t running = 0;
    bool stopping = false;

    // Main thread only.
    struct Waiting {
        const void* owner;
        HttpCallback callback;
    };
    std::unordered_map<uint64_t, Waiting> waiting;
    uint64_t nextId = 1;
    bool closed = false;

    ~Core() {
        if (multi) curl_multi_cleanup(multi);
    }

    void deliver(uint64_t id, const HttpResponse& response) {
        if (closed) return;
        auto it = waiting.find(id);
        if (it == waiting.end()) return;  // cancelled
        // The entry leaves the map before the callback runs: the callback may itself call send()
        // or cancelRequestsOf(), which change the map and could invalidate the iterator. It also
        // means that a callback runs at most once.
        HttpCallback callback = std::move(it->second.callback);
        waiting.erase(it);
        if (callback) callback(response);
    }

    void post(const std::shared_ptr<Core>& self, uint64_t id, HttpResponse response) {
        // The queued function holds a reference to the Core, which therefore lives until the
        // delivery has run or been dropped.
        runOnMainThread([self, id, response = std::move(response)] { self->deliver(id, response); });
    }

    void run(const std::shared_ptr<Core>& self);
    void start(Transfer& t, const HttpClientOptions& o);
    HttpResponse finish(Transfer& t, CURLcode result);
};

void HttpClient::Core::start(Transfer& t, const HttpClientOptions& o) {
    CURL* e = t.easy;
    t.maxBody = o.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals for its timeouts, which would be unsuitable in a process
    // with several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBodyBlock);
    // curl keeps this address, and that of the error buffer, for the whole transfer, so t must not
    // move until its handle is cleaned up.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

HttpResponse HttpClient::Core::finish(Transfer& t, CURLcode result) {
    HttpResponse r;
    r.url = t.job.url;
    r.tag = t.job.tag;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    // Tested first because curl reports the stop made by onBodyBlock as a general write error,
    // whose text would hide the reason. statusCode may still be 200 here, which is why succeeded()
    // looks at errorText too.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.errorText = "response body larger than " + std::to_string(t.maxBody) + " bytes";
    } else if (result != CURLE_OK) {
        r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    } else {
        r.body = std::move(t.body);
    }
    return r;
}

void HttpClient::Core::run(const std::shared_ptr<Core>& self) {
    // Each Transfer is held by pointer, so its address stays fixed while curl refers to it.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    for (;;) {
        std::vector<Job> starting;
        HttpClientOptions o;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) break;
            o = options;
            // Fills just the free slots: with maxConcurrent 4 and 3 running, one job is taken. The
            // curl calls come after the lock is released, so send() does not wait for them.
            while (!pending.empty() && running < o.maxConcurrent) {
                starting.push_back(std::move(pending.front()));
                pending.pop_front();
                ++running;
            }
        }
        for (auto& job : starting) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            if (t->easy) {
                start(*t, o);
                if (curl_multi_add_handle(multi, t->easy) == CURLM_OK) {
                    transfers[t->easy] = std::move(t);
                    continue;
                }
                curl_easy_cleanup(t->easy);
            }
            // Reached when curl gave no handle or the multi handle did not accept it. The request
            // still gets its answer, and the slot counted above is given back.
            HttpResponse r;
            r.url = t->job.url;
            r.tag = t->job.tag;
            r.errorText = "cannot start a transfer";
            post(self, t->job.id, std::move(r));
            std::lock_guard<std::mutex> lock(mutex);
            --running;
        }

        int active = 0;
        curl_multi_perform(multi, &active);
        int left = 0;
        bool finishedAny = false;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out now, because msg is no longer valid once its handle is removed from the
            // multi handle.
            CURLcode result = msg->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end()) continue;
            // Must come before the cleanup and the erase below: it reads the status from the
            // handle and takes the body out of the Transfer.
            HttpResponse r = finish(*it->second, result);
            uint64_t id = it->second->job.id;
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            transfers.erase(it);
            // Posted before running goes down, so when outstanding() falls to 0 for finished work,
            // the responses are already in the main-thread queue.
            post(self, id, std::move(r));
            finishedAny = true;
            std::lock_guard<std::mutex> lock(mutex);
            --running;
        }
        if (finishedAny) continue;  // a freed slot may start a waiting request at once
        // Sleeps until a socket is ready, a timeout of curl's is due, or
        // send()/shutdown() wake it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by stopping get no response. Their handles are detached here, before
    // ~Core() cleans up the multi handle.
    for (auto& kv : transfers) {
        curl_multi_remove_handle(multi, kv.first);
        curl_easy_cleanup(kv.first);
    }
    std::lock_guard<std::mutex> lock(mutex);
    running = 0;
}

namespace {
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
    : options_(options), core_(std::make_shared<Core>()), mainThread_(std::this_thread::get_id()) {
    initCurlOnce();
    // The queue must outlive the client: made first, it is destroyed last.
    MainThreadQueue::instance();
    setOptions(options);
    core_->multi = curl_multi_init();
    if (!core_->multi) {
        log("HTTP: cannot set up libcurl; every request will fail");
        return;
    }
    std::shared_ptr<Core> core = core_;
    // The thread holds the Core, not the client. The options were copied into it above, so the
    // first round already sees them.
    worker_ = std::thread([core] { core->run(core); });
}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::refuse(uint64_t id, const std::string& url, const std::string& tag, const std::string& why) {
    log("HTTP: GET %s refused: %s", url.c_str(), why.c_str());
    HttpResponse r;
    r.url = url;
    r.tag = tag;
    r.errorText = why;
    // Takes the same route as a finished transfer, so the callback of a refused request can still
    // be dropped by cancelRequestsOf().
    core_->post(core_, id, std::move(r));
}

bool HttpClient::send(HttpRequest request) {
    assert(std::this_thread::get_id() == mainThread_ && "HttpClient::send belongs on the main thread");
    Core& core = *core_;
    if (core.closed) {
        log("HTTP: GET %s refused: the client is shut down", request.url.c_str());
        return false;
    }
    uint64_t id = core.nextId++;
    // Registered before the checks, since the response of a refusal finds its callback through
    // this entry.
    core.waiting[id] = Core::Waiting{request.owner, std::move(request.onComplete)};

    if (!isHttpUrl(request.url)) {
        refuse(id, request.url, request.tag, "only http and https addresses are allowed");
        return false;
    }
    // curl gets the url as a C string and would stop at an embedded NUL, fetching another address
    // than the one given.
    if (request.url.size() > options_.maxUrlBytes || request.url.find('\0') != std::string::npos) {
        refuse(id, request.url.substr(0, 200), request.tag, "malformed or overlong address");
        return false;
    }
    if (!core.multi) {
        refuse(id, request.url, request.tag, "the HTTP client is not available");
        return false;
    }
    bool queued = false;
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        // Waiting and running requests share one limit: at 64, with 60 pending and 4 running, the
        // next is refused.
        if (core.pending.size() + core.running < options_.maxOutstanding) {
            core.pending.push_back(Job{id, request.url, request.tag, request.owner});
            queued = true;
        }
    }
    if (!queued) {
        refuse(id, request.url, request.tag,
               "request queue full (" + std::to_string(options_.maxOutstanding) + " waiting or in flight)");
        return false;
    }
    // Ends the worker's poll, which could otherwise sleep up to a second before it sees the job.
    curl_multi_wakeup(core.multi);
    return true;
}

void HttpClient::cancelRequestsOf(const void* owner) {
    assert(std::this_thread::get_id() == mainThread_ &&
           "HttpClient::cancelRequestsOf belongs on the main thread");
    Core& core = *core_;
    std::vector<HttpCallback> dropped;  // destroyed here, on the main thread, after the lock
    for (auto it = core.waiting.begin(); it != core.waiting.end();) {
        // A null owner matches every request sent without one.
        if (it->second.owner == owner) {
            dropped.push_back(std::move(it->second.callback));
            it = core.waiting.erase(it);
        } else {
            ++it;
        }
    }
    // Transfers already running are left to finish and keep their slots until then; deliver()
    // finds no entry for them.
    std::lock_guard<std::mutex> lock(core.mutex);
    for (auto it = core.pending.begin(); it != core.pending.end();) {
        it = it->owner == owner ? core.pending.erase(it) : it + 1;
    }
}

void HttpClient::setOptions(const HttpClientOptions& options) {
    options_ = options;
    std::lock_guard<std::mutex> lock(core_->mutex);
    core_->options = options;
}

size_t HttpClient::outstanding() const {
    std::lock_guard<std::mutex> lock(core_->mutex);
    return core_->pending.size() + core_->running;
}

bool HttpClient::waitUntilIdle(std::chrono::milliseconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Idle means that the worker is done, not that callbacks have run: this loop does not process
    // the main-thread queue.
    while (outstanding() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void HttpClient::shutdown() {
    Core& core = *core_;
    if (core.closed) return;
    // Set first, so that from here on send() refuses and deliveries already queued do nothing. The
    // worker is then stopped and joined before the callbacks are destroyed.
    core.closed = true;
    {
        std::lock_guard<std::mutex> lock(core.mutex);
        core.stopping = true;
        core.pending.clear();
    }
    if (core.multi) curl_multi_wakeup(core.multi);
    if (worker_.joinable()) worker_.join();
    core.waiting.clear();
}

}  // namespace eng
