#pragma once
// What carries the requests of an HTTP client (engine/HttpClient.h) to the
// network. The client keeps everything that does not depend on how a
// transfer is made (the checks on an address, the queue and its bounds, the
// callbacks and their hand-over to the main thread, cancelling, shutdown) in
// its HttpClientCore; a transport takes the waiting requests from there, runs
// them and hands each one's reply back through HttpClientCore::finish().
//
// Each build links one transport, made by makeHttpTransport(): libcurl on a
// worker thread of its own (CurlHttpTransport.cpp, desktop and phone), or the
// browser's fetch (web/engine/FetchHttpTransport.cpp, the web build).
#include <memory>

namespace eng {

struct HttpClientCore;

class HttpTransport {
public:
    virtual ~HttpTransport() = default;

    // False when the transport could not be set up: every request is refused.
    virtual bool available() const = 0;
    // Main thread. New requests wait in the core: start those that fit.
    virtual void wake() = 0;
    // Main thread, once, after the core was told to stop: ends the transfers
    // under way; no finish() follows.
    virtual void stop() = 0;
    // Whether transfers go on while the main thread waits (a worker of the
    // transport's own), rather than only once it is back in an event loop.
    virtual bool progressesWhileMainThreadWaits() const = 0;
};

// The build's transport for core, which owns it and outlives it.
std::unique_ptr<HttpTransport> makeHttpTransport(HttpClientCore& core);

}  // namespace eng
