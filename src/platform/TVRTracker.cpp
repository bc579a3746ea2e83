#include "platform/TVRTracker.h"

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "platform/TVRBuildSettings.h"

namespace TVRTracker {
namespace {

std::string normalise(std::string address) {
    if (address.empty()) return address;
    const std::string path = "/v1/";
    if (address.size() >= path.size() &&
        address.compare(address.size() - path.size(), path.size(), path) == 0) {
        return address;
    }
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.size() >= 3 && address.compare(address.size() - 3, 3, "/v1") == 0) return address + "/";
    return address + path;
}

// Until a base address is set, the build's own (TOVRANA_TRACK_URL).
struct State {
    std::string base = normalise(TVRBuildSettings::trackUrl());
    eng::HttpClient* client = nullptr;
    bool toldOff = false;
};
State& state() {
    static State s;
    return s;
}

// Values the platform side hands over unencoded (an OS version such as
// "Linux 6.1", an order id) may hold bytes an address cannot carry; such a
// request would never leave. Those bytes alone are percent-encoded; a
// well-formed address passes unchanged.
std::string addressSafe(const std::string& url) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size());
    for (unsigned char c : url) {
        bool bad = c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                   c == '`' || c == '{' || c == '|' || c == '}' || c == '#';
        if (bad) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

void setBaseAddress(const std::string& address) {
    state().base = normalise(address);
    state().toldOff = false;
}

std::string baseAddress() {
    return state().base;
}

void setHttpClient(eng::HttpClient* client) {
    state().client = client;
}

bool requestTrackInfo(const std::string& event, const std::string& query) {
    State& s = state();
    if (s.base.empty()) {
        if (!s.toldOff) {
            eng::log("TRACK: no tracking address set; usage events are not sent");
            s.toldOff = true;
        }
        return false;
    }
    std::string url = addressSafe(s.base + event + "?" + query);
    eng::log("track info url is %s,", url.c_str());
    eng::HttpClient& client = s.client ? *s.client : eng::HttpClient::instance();
    return client.get(url, [](const eng::HttpResponse& response) { onHttpRequestCompleted(response); });
}

void onHttpRequestCompleted(const eng::HttpResponse& response) {
    eng::log("track info event response code is %ld,-- %s", response.statusCode, response.errorText.c_str());
}

}  // namespace TVRTracker
