// The HTTP client's transport in the browser: the browser's fetch (through
// Emscripten's fetch API) instead of libcurl on a worker thread, which a page
// without threads does not have. The browser follows redirects and enforces
// its own limits; the client's core keeps its own (engine/HttpClientCore.h),
// and this transport applies the total timeout and the cap on a reply body
// to each fetch. The web build compiles this file in place of
// src/engine/CurlHttpTransport.cpp.
#include <emscripten/fetch.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/HttpClientCore.h"
#include "engine/HttpTransport.h"

namespace eng {

namespace {

class FetchHttpTransport final : public HttpTransport {
public:
    explicit FetchHttpTransport(HttpClientCore& core) : core_(core) {}

    bool available() const override { return true; }
    void wake() override { startWaiting(); }
    void stop() override;
    // A fetch ends only once the page is back in the browser's event loop.
    bool progressesWhileMainThreadWaits() const override { return false; }

private:
    struct Running {
        HttpJob job;
        size_t maxBody;
        emscripten_fetch_t* fetch;
    };
    // What a fetch in flight carries back to its transport.
    struct Ticket {
        std::shared_ptr<HttpClientCore> core;  // keeps the transport too
        FetchHttpTransport* transport;
        uint64_t id;
    };

    void startWaiting();
    static void finished(emscripten_fetch_t* fetch);

    HttpClientCore& core_;
    std::unordered_map<uint64_t, Running> running_;  // by request id
};

void FetchHttpTransport::finished(emscripten_fetch_t* fetch) {
    auto* ticket = static_cast<Ticket*>(fetch->userData);
    std::shared_ptr<HttpClientCore> core = std::move(ticket->core);
    FetchHttpTransport* self = ticket->transport;
    uint64_t id = ticket->id;
    delete ticket;
    // Closed in flight (stop): emscripten_fetch_close, which calls this, frees it.
    if (fetch->status == static_cast<unsigned short>(-1)) return;
    auto it = self->running_.find(id);
    if (it == self->running_.end()) {
        emscripten_fetch_close(fetch);
        return;
    }
    HttpJob job = std::move(it->second.job);
    size_t maxBody = it->second.maxBody;
    self->running_.erase(it);
    HttpResponse r;
    r.statusCode = fetch->status;
    if (fetch->status == 0) {
        r.errorText = "no answer (network error, refused by the browser, or timed out)";
    } else if (fetch->numBytes > maxBody) {
        r.errorText = HttpClientCore::bodyTooLargeText(maxBody);
    } else if (fetch->data && fetch->numBytes > 0) {
        r.body.assign(fetch->data, size_t(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    core->finish(job, std::move(r));
    self->startWaiting();
}

void FetchHttpTransport::startWaiting() {
    std::vector<HttpJob> starting;
    HttpClientOptions o;
    if (!core_.takeStartable(starting, o)) return;
    for (HttpJob& job : starting) {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = unsigned(o.totalTimeoutMs > 0 ? o.totalTimeoutMs : 0);
        attr.onsuccess = &FetchHttpTransport::finished;
        attr.onerror = &FetchHttpTransport::finished;
        uint64_t id = job.id;
        attr.userData = new Ticket{core_.shared_from_this(), this, id};
        std::string url = job.url;
        running_[id] = Running{std::move(job), o.maxBodyBytes, nullptr};
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        auto it = running_.find(id);
        if (it != running_.end()) it->second.fetch = fetch;
    }
}

void FetchHttpTransport::stop() {
    // Fetches in flight end with their tickets' callbacks, which find nothing.
    std::vector<emscripten_fetch_t*> open;
    for (auto& kv : running_)
        if (kv.second.fetch) open.push_back(kv.second.fetch);
    running_.clear();
    for (emscripten_fetch_t* f : open) emscripten_fetch_close(f);
}

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport(HttpClientCore& core) {
    return std::make_unique<FetchHttpTransport>(core);
}

}  // namespace eng
