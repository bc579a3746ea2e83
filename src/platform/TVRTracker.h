#pragma once
// Usage tracking: each event is one fire-and-forget HTTP GET of
// base + event + "?" + query on the engine's HTTP client; the reply is only
// logged. The base address is the build setting TOVRANA_TRACK_URL until it is
// set here (the desktop's --track-url): the service root, to which the fixed
// path "/v1/" is added unless it already ends so. With no base address
// nothing is sent and one log line says so.
// Main thread only; nothing ever waits for a reply.
#include <string>

namespace eng {
class HttpClient;
struct HttpResponse;
}  // namespace eng

namespace TVRTracker {

// "" switches tracking off.
void setBaseAddress(const std::string& address);
// The base as requests use it ("" when off), always ending in "/v1/".
std::string baseAddress();

// The client requests go to; null (the default) is eng::HttpClient::instance().
// Tests hand in a client with short timeouts. Must outlive its use.
void setHttpClient(eng::HttpClient* client);

// Sends one event; false when nothing was sent (off, or refused at once).
bool requestTrackInfo(const std::string& event, const std::string& query);
// Logs the reply's status and error text; nothing else.
void onHttpRequestCompleted(const eng::HttpResponse& response);

}  // namespace TVRTracker
