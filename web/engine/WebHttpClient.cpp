// The engine's HTTP client (engine/HttpClient.h) in the browser: the same
// interface and rules over the browser's fetch (Emscripten's fetch API)
// instead of libcurl on a worker thread, which a page without threads does
// not have. The browser follows redirects and enforces its own limits; the
// client keeps its own: http and https only, a bound on requests waiting or
// in flight, at most maxConcurrent at once, the total timeout and the cap
// on a reply body. Callbacks run from the main-thread queue, never inside
// send(). The web build compiles this file in place of HttpClient.cpp.
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace eng {

namespace {

struct Job {
    uint64_t id;
    std::string url;
    std::string tag;
    const void* owner;
};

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

}  // namespace

struct HttpClient::Core {
    HttpClientOptions options;
    std::deque<Job> pending;
    struct Running {
        Job job;
        emscripten_fetch_t* fetch;
    };
    std::unordered_map<uint64_t, Running> running;  // by request id
    struct Waiting {
        const void* owner;
        HttpCallback callback;
    };
    std::unordered_map<uint64_t, Waiting> waiting;
    uint64_t nextId = 1;
    bool closed = false;

    void deliver(uint64_t id, const HttpResponse& response) {
        if (closed) return;
        auto it = waiting.find(id);
        if (it == waiting.end()) return;  // cancelled
        HttpCallback callback = std::move(it->second.callback);
        waiting.erase(it);
        if (callback) callback(response);
    }

    void post(const std::shared_ptr<Core>& self, uint64_t id, HttpResponse response) {
        runOnMainThread([self, id, response = std::move(response)] { self->deliver(id, response); });
    }

    // What a fetch in flight carries back to its client.
    struct Ticket {
        std::shared_ptr<Core> core;
        uint64_t id;
    };

    void startWaiting(const std::shared_ptr<Core>& self);
    static void finished(emscripten_fetch_t* fetch);
};

void HttpClient::Core::finished(emscripten_fetch_t* fetch) {
    auto* ticket = static_cast<Ticket*>(fetch->userData);
    std::shared_ptr<Core> core = std::move(ticket->core);
    uint64_t id = ticket->id;
    delete ticket;
    // Closed in flight (shutdown): emscripten_fetch_close, which calls this, frees it.
    if (fetch->status == static_cast<unsigned short>(-1)) return;
    auto it = core->running.find(id);
    if (it == core->running.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    Job job = std::move(it->second.job);
    core->running.erase(it);
    HttpResponse r;
    r.url = job.url;
    r.tag = job.tag;
    r.statusCode = fetch->status;
    if (fetch->status == 0) {
        r.errorText = "no answer (network error, refused by the browser, or timed out)";
    } else if (fetch->numBytes > core->options.maxBodyBytes) {
        r.errorText = "reply body over " + std::to_string(core->options.maxBodyBytes) + " bytes";
    } else if (fetch->data && fetch->numBytes > 0) {
        r.body.assign(fetch->data, size_t(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    core->post(core, id, std::move(r));
    core->startWaiting(core);
}

void HttpClient::Core::startWaiting(const std::shared_ptr<Core>& self) {
    while (!closed && !pending.empty() && running.size() < options.maxConcurrent) {
        Job job = std::move(pending.front());
        pending.pop_front();
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = unsigned(options.totalTimeoutMs > 0 ? options.totalTimeoutMs : 0);
        attr.onsuccess = &Core::finished;
        attr.onerror = &Core::finished;
        uint64_t id = job.id;
        attr.userData = new Ticket{self, id};
        std::string url = job.url;
        running[id] = Running{std::move(job), nullptr};
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        auto it = running.find(id);
        if (it != running.end()) it->second.fetch = fetch;
    }
}

namespace {
HttpClient* sharedClient = nullptr;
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
    MainThreadQueue::instance();
    setOptions(options);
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
    core_->post(core_, id, std::move(r));
}

bool HttpClient::send(HttpRequest request) {
    Core& core = *core_;
    if (core.closed) {
        log("HTTP: GET %s refused: the client is shut down", request.url.c_str());
        return false;
    }
    uint64_t id = core.nextId++;
    core.waiting[id] = Core::Waiting{request.owner, std::move(request.onComplete)};
    if (!isHttpUrl(request.url)) {
        refuse(id, request.url, request.tag, "only http and https addresses are allowed");
        return false;
    }
    if (request.url.size() > options_.maxUrlBytes || request.url.find('\0') != std::string::npos) {
        refuse(id, request.url.substr(0, 200), request.tag, "malformed or overlong address");
        return false;
    }
    if (core.pending.size() + core.running.size() >= options_.maxOutstanding) {
        refuse(id, request.url, request.tag,
               "request queue full (" + std::to_string(options_.maxOutstanding) + " waiting or in flight)");
        return false;
    }
    core.pending.push_back(Job{id, request.url, request.tag, request.owner});
    core.startWaiting(core_);
    return true;
}

void HttpClient::cancelRequestsOf(const void* owner) {
    Core& core = *core_;
    std::vector<HttpCallback> dropped;
    for (auto it = core.waiting.begin(); it != core.waiting.end();) {
        if (it->second.owner == owner) {
            dropped.push_back(std::move(it->second.callback));
            it = core.waiting.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = core.pending.begin(); it != core.pending.end();) {
        it = it->owner == owner ? core.pending.erase(it) : it + 1;
    }
}

void HttpClient::setOptions(const HttpClientOptions& options) {
    options_ = options;
    core_->options = options;
}

size_t HttpClient::outstanding() const {
    return core_->pending.size() + core_->running.size();
}

// The page cannot wait on its own event loop: it only tells whether it is idle.
bool HttpClient::waitUntilIdle(std::chrono::milliseconds) const {
    return outstanding() == 0;
}

void HttpClient::shutdown() {
    Core& core = *core_;
    if (core.closed) return;
    core.closed = true;
    core.pending.clear();
    // Fetches in flight end with their tickets' callbacks, which find nothing.
    std::vector<emscripten_fetch_t*> open;
    for (auto& kv : core.running)
        if (kv.second.fetch) open.push_back(kv.second.fetch);
    core.running.clear();
    for (emscripten_fetch_t* f : open) emscripten_fetch_close(f);
    core.waiting.clear();
}

}  // namespace eng
