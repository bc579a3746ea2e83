/*
 * Runs HTTP transfers through libcurl, into memory for JSON and into a file for downloads. The
 * background factories fill in a fetcher and pass it to startWorker, which takes a second
 * reference for the thread; workerMain then runs the job, which may call the target, and queues
 * the release of that reference on the main thread. The synchronous calls do the same transfers on
 * the caller's thread. Results are collected by joining the worker, and each thread is joined at
 * most once. The limits are shared by all fetchers behind a mutex.
 */
#include "platform/NetFetcher.h"

#include <cJSON.h>
#include <curl/curl.h>

#include <cstdio>
#include <mutex>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"

namespace {

std::mutex& limitsMutex() {
    static std::mutex m;
    return m;
}
NetFetcher::Limits& sharedLimits() {
    static NetFetcher::Limits limits;
    return limits;
}

void initCurlOnce() {
    // Workers and synchronous callers can arrive here together; call_once makes the late ones wait
    // until curl's global setup is complete.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

// Collects a reply in memory up to maxBytes. The limit must be set before use, since the default
// of 0 refuses any data.
struct MemorySink {
    std::string text;
    size_t maxBytes = 0;
    bool overflow = false;
};

size_t writeToMemory(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<MemorySink*>(user);
    size_t bytes = size * count;
    // A chunk that would pass the limit is refused whole. With 8,388,608 allowed and 8,388,000
    // held, 1,000 more bytes would make 8,389,000, so nothing is appended. Returning 0 for a
    // non-empty chunk makes curl abort the transfer.
    if (sink->text.size() + bytes > sink->maxBytes) {
        sink->overflow = true;
        return 0;
    }
    sink->text.append(data, bytes);
    return bytes;
}

size_t writeToFile(char* data, size_t size, size_t count, void* user) {
    auto* file = static_cast<FILE*>(user);
    if (!file) {
        eng::log("!!! No stream");
        return 0;
    }
    // fwrite counts items, not bytes, but curl passes a size of 1, so the two agree. A short
    // count, as on a full disk, ends the transfer with an error.
    return std::fwrite(data, size, count, file);
}

// One easy handle, set up the same way for every transfer. Returns the curl
// result; status gets the HTTP status when the transfer completed.
CURLcode perform(const std::string& url, curl_write_callback write, void* user, long* status) {
    // Works on a copy, so setLimits during a transfer affects only later ones.
    NetFetcher::Limits limits = NetFetcher::limits();
    CURL* curl = curl_easy_init();
    if (!curl) return CURLE_FAILED_INIT;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are held to the same two protocols, so a server cannot send the transfer on to,
    // say, a file: address.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Transfers run on worker threads, where curl's signal-based timeouts must not be used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
    // Works with the next option: a transfer averaging under 1 byte a second for lowSpeedSeconds
    // is aborted.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, user);
    CURLcode rc = curl_easy_perform(curl);
    *status = 0;
    // An HTTP error such as 404 still counts as CURLE_OK here, so callers must check status as
    // well as the result.
    if (rc == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, status);
    curl_easy_cleanup(curl);
    return rc;
}

}  // namespace

void NetFetcher::setLimits(const Limits& limits) {
    std::lock_guard<std::mutex> lock(limitsMutex());
    sharedLimits() = limits;
}

NetFetcher::Limits NetFetcher::limits() {
    std::lock_guard<std::mutex> lock(limitsMutex());
    return sharedLimits();
}

NetFetcher::~NetFetcher() {
    // Only reached once the worker has dropped its reference, so these joins
    // wait at most for the thread's last instructions.
    joinThread(jsonThread_, &jsonStarted_, &jsonJoined_);
    joinThread(downloadThread_, &downloadStarted_, &downloadJoined_);
    // Comes after the joins because the worker writes the tree and calls the target.
    freeResultJSON();
    if (target_) target_->release();
}

// False when the thread was never started, true when it has ended. The joined flag matters because
// joining one pthread twice is undefined.
bool NetFetcher::joinThread(pthread_t thread, bool* started, bool* joined) {
    if (!*started) return false;
    if (*joined) return true;
    *joined = pthread_join(thread, nullptr) == 0;
    return *joined;
}

bool NetFetcher::fetchJSON() {
    // Dropping the old tree first means a failed fetch leaves null, not an earlier reply.
    freeResultJSON();
    initCurlOnce();
    MemorySink sink;
    sink.maxBytes = limits().maxJsonBytes;
    long status = 0;
    CURLcode rc = perform(url_, writeToMemory, &sink, &status);
    // Tested before rc, since a refused chunk also makes curl report a write error and the log
    // would name the wrong cause.
    if (sink.overflow) {
        eng::log("NET: reply of %s is larger than %zu bytes; dropped", url_.c_str(), sink.maxBytes);
        return false;
    }
    if (rc != CURLE_OK) {
        eng::log("!!! Failed to download: %s", url_.c_str());
        return false;
    }
    // Any 2xx passes, unlike file downloads, which take just 200 and 201. A 204 without a body
    // gets past this test but then fails to parse.
    if (status < 200 || status > 299) {
        eng::log("!!! Response code: %ld", status);
        return false;
    }
    resultJSON_ = parseReply(sink.text, url_);
    return resultJSON_ != nullptr;
}

cJSON* NetFetcher::parseReply(const std::string& body, const std::string& url) {
    cJSON* tree = cJSON_ParseWithLength(body.data(), body.size());
    if (!tree) eng::log("NET: reply of %s is not JSON", url.c_str());
    return tree;
}

bool NetFetcher::downloadFileSynchronous(const std::string& url, const std::string& path) {
    initCurlOnce();
    // The body goes to a side file first, so a failed or cut transfer never
    // replaces (or empties) a file already at path.
    std::string partial = path + ".part";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        eng::log("!!! Failed to create file on the disk");
        return false;
    }
    long status = 0;
    CURLcode rc = perform(url, writeToFile, file, &status);
    bool ok = false;
    if (rc != CURLE_OK) {
        eng::log("!!! Failed to download: %s", url.c_str());
    } else if (status != 200 && status != 201) {
        eng::log("!!! Response code: %ld", status);
    } else {
        ok = true;
    }
    // Closed whatever the outcome, and before the rename. Buffered bytes are written out here, so
    // a full disk may show up only now.
    if (std::fclose(file) != 0 && ok) {
        eng::log("!!! Failed to create file on the disk");
        ok = false;
    }
    if (ok && std::rename(partial.c_str(), path.c_str()) != 0) {
        eng::log("!!! Failed to create file on the disk");
        ok = false;
    }
    if (!ok) std::remove(partial.c_str());
    return ok;
}

NetFetcher* NetFetcher::loadJSONSynchronous(const std::string& url) {
    auto* fetcher = new NetFetcher();
    fetcher->url_ = url;
    if (!fetcher->fetchJSON()) {
        // Drops the only reference, which destroys the fetcher.
        fetcher->release();
        return nullptr;
    }
    fetcher->autorelease();
    return fetcher;
}

NetFetcher* NetFetcher::loadJSON(const std::string& url, eng::Ref* target, NetFetcherHandler method) {
    auto* fetcher = new NetFetcher();
    fetcher->url_ = url;
    fetcher->target_ = target;
    fetcher->method_ = method;
    // Retained on the calling thread before the worker exists; the destructor gives it back.
    if (target) target->retain();
    return startWorker(fetcher, Job::Json);
}

NetFetcher* NetFetcher::downloadFile(const std::string& url, const std::string& path, eng::Ref* target,
                                     NetFetcherHandler method) {
    auto* fetcher = new NetFetcher();
    fetcher->url_ = url;
    fetcher->path_ = path;
    fetcher->target_ = target;
    fetcher->method_ = method;
    if (target) target->retain();
    return startWorker(fetcher, Job::File);
}

NetFetcher* NetFetcher::downloadFileList(const DownloadList& list, eng::Ref* target,
                                         NetFetcherHandler method) {
    auto* fetcher = new NetFetcher();
    // The worker reads this copy, so the caller's list may go at once.
    fetcher->downloadList_ = list;
    fetcher->target_ = target;
    fetcher->method_ = method;
    if (target) target->retain();
    return startWorker(fetcher, Job::FileList);
}

namespace {
// pthread_create passes a single pointer, so both values travel in this block. The job is an int
// because NetFetcher::Job is private. The worker deletes the block, or startWorker does when no
// thread starts.
struct WorkerStart {
    NetFetcher* fetcher;
    int job;
};
}  // namespace

NetFetcher* NetFetcher::startWorker(NetFetcher* fetcher, Job job) {
    initCurlOnce();
    fetcher->retain();  // the worker's own reference, dropped on the main thread when it ends
    auto* start = new WorkerStart{fetcher, static_cast<int>(job)};
    // JSON and download workers have separate handles and flags, so each getter waits for its own
    // kind.
    pthread_t* handle = job == Job::Json ? &fetcher->jsonThread_ : &fetcher->downloadThread_;
    // The started flag is set before the thread runs so the worker never sees a write to it.
    bool* started = job == Job::Json ? &fetcher->jsonStarted_ : &fetcher->downloadStarted_;
    *started = true;
    if (pthread_create(handle, nullptr, &NetFetcher::workerMain, start) != 0) {
        eng::log("NET: could not start a download thread");
        *started = false;
        delete start;
        // Two references are dropped, the worker's and the one from creation. The second destroys
        // the fetcher, which also releases the target, and the callback never runs.
        fetcher->release();
        fetcher->release();
        return nullptr;
    }
    fetcher->autorelease();
    return fetcher;
}

void* NetFetcher::workerMain(void* arg) {
    auto* start = static_cast<WorkerStart*>(arg);
    NetFetcher* fetcher = start->fetcher;
    Job job = static_cast<Job>(start->job);
    delete start;
    fetcher->runJob(job);
    // Reference counts are main-thread state: hand the release over.
    eng::runOnMainThread([fetcher] { fetcher->release(); });
    return nullptr;
}

// A JSON job notifies even after a failure, so the receiver must check for a null tree. A single
// file notifies only on success, a list once after its last item.
void NetFetcher::runJob(Job job) {
    switch (job) {
        case Job::Json:
            fetchJSON();
            notify();
            break;
        case Job::File:
            if (downloadFileSynchronous(url_, path_)) notify();
            break;
        case Job::FileList:
            for (const auto& item : downloadList_) downloadFileSynchronous(item.first, item.second);
            notify();
            break;
    }
}

void NetFetcher::notify() {
    if (target_ && method_) (target_->*method_)();
}

// Joining first makes the worker's tree visible to this thread; a fetcher without a JSON worker
// skips the wait. Inside the callback use getResultJSONSynchronous instead, as a thread cannot
// wait for its own end.
cJSON* NetFetcher::getResultJSON() {
    if (jsonStarted_ && !joinThread(jsonThread_, &jsonStarted_, &jsonJoined_)) return nullptr;
    return resultJSON_;
}

void NetFetcher::freeResultJSON() {
    if (resultJSON_) cJSON_Delete(resultJSON_);
    // Cleared so that a second call, or the destructor, does not delete the tree again.
    resultJSON_ = nullptr;
}

// True says only that the worker has ended: after a 404 it is still true. False when no download
// worker was started.
bool NetFetcher::getResultDownload() {
    return joinThread(downloadThread_, &downloadStarted_, &downloadJoined_);
}
