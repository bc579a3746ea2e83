// The HTTP client's transport on desktop and phone: libcurl's multi interface
// on one worker thread of the client's own, which sleeps in curl until a
// socket is ready, a timeout of curl's is due, or the main thread wakes it.
#include <curl/curl.h>

#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/HttpClientCore.h"
#include "engine/HttpTransport.h"
#include "engine/Log.h"

namespace eng {

namespace {

// One transfer under way on the worker.
struct Transfer {
    HttpJob job;
    CURL* easy = nullptr;
    size_t maxBody = 0;
    bool tooLarge = false;
    std::string body;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

// curl treats a return value other than the block's size as a failed write. The tooLarge flag lets
// finish() tell this deliberate stop from other errors.
size_t onBodyBlock(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

// Global setup must happen once per process, however many transports are made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

class CurlHttpTransport final : public HttpTransport {
public:
    // shared_from_this() needs a core already owned by a shared_ptr, so a transport can't be made
    // inside the core's constructor. The thread starts last, when multi_ is set for run() to use.
    explicit CurlHttpTransport(HttpClientCore& core) : core_(core) {
        initCurlOnce();
        multi_ = curl_multi_init();
        if (!multi_) {
            log("HTTP: cannot set up libcurl; every request will fail");
            return;
        }
        // The worker keeps the core, and with it this transport, alive.
        worker_ = std::thread([this, keep = core.shared_from_this()] { run(); });
    }
    // stop() must have joined the worker by now: destroying a joinable std::thread ends the
    // program, and the worker uses multi_ until it returns.
    ~CurlHttpTransport() override {
        if (multi_) curl_multi_cleanup(multi_);
    }

    bool available() const override { return multi_ != nullptr; }
    // curl_multi_wakeup() may be called from another thread while the worker sleeps in
    // curl_multi_poll().
    void wake() override { curl_multi_wakeup(multi_); }
    // The wake only cuts the sleep short. The worker leaves its loop when takeStartable() returns
    // false, so the core has to be in that state or the join waits on.
    void stop() override {
        if (multi_) curl_multi_wakeup(multi_);
        if (worker_.joinable()) worker_.join();
    }
    bool progressesWhileMainThreadWaits() const override { return true; }

private:
    void run();
    void start(Transfer& t, const HttpClientOptions& o);
    HttpResponse finish(Transfer& t, CURLcode result);

    HttpClientCore& core_;
    CURLM* multi_ = nullptr;
    std::thread worker_;
};

// curl keeps the pointers to t and its error buffer, so the Transfer must stay at one address
// until its handle is cleaned up.
void CurlHttpTransport::start(Transfer& t, const HttpClientOptions& o) {
    CURL* e = t.easy;
    t.maxBody = o.maxBodyBytes;
    curl_easy_setopt(e, CURLOPT_URL, t.job.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for timeouts, which don't mix with threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get their own limit, so a server can't send the client on to another scheme such
    // as file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, o.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, o.totalTimeoutMs);
    // Works only when the size is announced up front; onBodyBlock() catches bodies that grow past
    // the limit unannounced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBodyBlock);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

// An HTTP error status such as 404 is still CURLE_OK, so its body is delivered along with the
// code. The body is left empty when the transfer itself failed.
HttpResponse CurlHttpTransport::finish(Transfer& t, CURLcode result) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.statusCode);
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.errorText = HttpClientCore::bodyTooLargeText(t.maxBody);
    } else if (result != CURLE_OK) {
        // The buffer holds the more detailed message but may be empty, in which case curl's
        // general text for the code is used.
        r.errorText = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(result);
    } else {
        r.body = std::move(t.body);
    }
    return r;
}

void CurlHttpTransport::run() {
    // The map owns the transfers through pointers, so moving a unique_ptr in or out leaves the
    // Transfer where curl expects it.
    std::map<CURL*, std::unique_ptr<Transfer>> transfers;
    for (;;) {
        std::vector<HttpJob> starting;
        HttpClientOptions o;
        // False is the only way out of the loop.
        if (!core_.takeStartable(starting, o)) break;
        for (auto& job : starting) {
            auto t = std::make_unique<Transfer>();
            t->job = std::move(job);
            t->easy = curl_easy_init();
            if (t->easy) {
                start(*t, o);
                if (curl_multi_add_handle(multi_, t->easy) == CURLM_OK) {
                    transfers[t->easy] = std::move(t);
                    continue;
                }
                curl_easy_cleanup(t->easy);
            }
            // Reached when no handle could be made or added. The job is still in t here, so the
            // core gets an answer for it too.
            HttpResponse r;
            r.errorText = "cannot start a transfer";
            core_.finish(t->job, std::move(r));
        }

        int active = 0;
        // Moves all transfers on as far as they can go without blocking.
        curl_multi_perform(multi_, &active);
        int left = 0;
        bool finishedAny = false;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied out because msg is no longer valid once its handle is removed from multi_.
            CURLcode result = msg->data.result;
            auto it = transfers.find(easy);
            if (it == transfers.end()) continue;
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers.erase(it);
            // Must come before the cleanup, since it reads the status code from the handle.
            HttpResponse r = finish(*t, result);
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            core_.finish(t->job, std::move(r));
            finishedAny = true;
        }
        if (finishedAny) continue;  // a freed slot may start a waiting request at once
        // Sleeps until a socket is ready, a timeout of curl's is due, or
        // send()/shutdown() wake it.
        curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by the shutdown are released without a core_.finish() call. Their handles
    // must leave multi_ before the destructor cleans it up.
    for (auto& kv : transfers) {
        curl_multi_remove_handle(multi_, kv.first);
        curl_easy_cleanup(kv.first);
    }
}

}  // namespace

std::unique_ptr<HttpTransport> makeHttpTransport(HttpClientCore& core) {
    return std::make_unique<CurlHttpTransport>(core);
}

}  // namespace eng
