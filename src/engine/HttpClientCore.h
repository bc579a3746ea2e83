#pragma once
// The state of one HTTP client (engine/HttpClient.h) that does not depend on
// its transport (engine/HttpTransport.h): the requests waiting for a free
// transfer, the count of those in flight, and the callbacks waiting for their
// replies. Shared by the client, its transport and the deliveries waiting in
// the main-thread queue, so a late delivery never touches a dead client.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/HttpTransport.h"

namespace eng {

// A request as the transport sees it.
struct HttpJob {
    uint64_t id;
    std::string url;
    std::string tag;
    const void* owner;
};

struct HttpClientCore : std::enable_shared_from_this<HttpClientCore> {
    // Guarded by mutex: what a transport's worker and the main thread share.
    mutable std::mutex mutex;
    HttpClientOptions options;
    std::deque<HttpJob> pending;
    size_t running = 0;  // taken by the transport and not finished
    bool stopping = false;

    // Any thread. Moves the waiting requests that fit under maxConcurrent into
    // `starting`, counted as running, and sets `startOptions` to the options
    // they start under. False, taking nothing, once the client is stopping.
    bool takeStartable(std::vector<HttpJob>& starting, HttpClientOptions& startOptions);
    // Any thread. The end of a running request: its reply (url and tag are
    // filled in here) goes to the main thread.
    void finish(const HttpJob& job, HttpResponse response);
    // The error text of a reply whose body is over the cap.
    static std::string bodyTooLargeText(size_t maxBodyBytes);

    // Main thread only.
    struct Waiting {
        const void* owner;
        HttpCallback callback;
    };
    std::unordered_map<uint64_t, Waiting> waiting;
    uint64_t nextId = 1;
    bool closed = false;
    std::unique_ptr<HttpTransport> transport;

    // Any thread: runs the callback of request id on the main thread, unless
    // it was cancelled or the client is shut down by then.
    void post(uint64_t id, HttpResponse response);

private:
    void deliver(uint64_t id, const HttpResponse& response);
};

}  // namespace eng
