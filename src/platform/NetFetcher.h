#pragma once
// Fetches an address with libcurl into a parsed JSON tree or into a file,
// either on a worker thread of its own or on the caller's thread.
//
// Lifetime: the factories return an autoreleased fetcher. A background
// fetcher also holds a reference to itself until its worker has ended (the
// reference is dropped on the main thread, through the main-thread queue), so
// a caller that keeps no reference of its own is safe. The target of a
// background fetch is retained until the fetcher goes.
//
// The callback runs on the worker thread, not the main thread: a receiver
// that touches game objects hands the work to eng::runOnMainThread itself.
#include <pthread.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/Ref.h"

struct cJSON;

// A member operation without arguments of the object to notify.
using NetFetcherHandler = void (eng::Ref::*)();
#define netfetcher_selector(member) static_cast<NetFetcherHandler>(&member)

class NetFetcher : public eng::Ref {
public:
    using DownloadList = std::vector<std::pair<std::string, std::string>>;  // (URL, destination path)

    // Bounds of every transfer. A server that stops sending fails the transfer
    // after lowSpeedSeconds; nothing waits longer than totalSeconds.
    struct Limits {
        long connectSeconds = 10;
        long lowSpeedSeconds = 30;
        long totalSeconds = 300;
        size_t maxJsonBytes = 8u << 20;
    };
    static void setLimits(const Limits& limits);
    static Limits limits();

    // New worker: fetch, parse (result none on failure or non-JSON), then call method on target.
    static NetFetcher* loadJSON(const std::string& url, eng::Ref* target, NetFetcherHandler method);
    // Caller's thread: the fetcher holding the tree, or null when nothing could be parsed.
    static NetFetcher* loadJSONSynchronous(const std::string& url);
    // New worker: write the body to path; method is called only on HTTP 200 or 201.
    static NetFetcher* downloadFile(const std::string& url, const std::string& path, eng::Ref* target,
                                    NetFetcherHandler method);
    // Caller's thread: true on HTTP 200 or 201. The file at path is replaced
    // only by a complete download; a failure leaves what was there.
    static bool downloadFileSynchronous(const std::string& url, const std::string& path);
    // New worker: every pair in order (failures only logged), then method on target.
    static NetFetcher* downloadFileList(const DownloadList& list, eng::Ref* target, NetFetcherHandler method);

    // A reply's body as a tree (the caller's to cJSON_Delete), or null, with
    // one log line naming url, when it is no JSON. Any thread.
    static cJSON* parseReply(const std::string& body, const std::string& url);

    // Waits for the JSON worker and returns the tree (owned by the fetcher), or null.
    cJSON* getResultJSON();
    // The tree as it is now, without waiting.
    cJSON* getResultJSONSynchronous() const { return resultJSON_; }
    void freeResultJSON();
    // Waits for the download worker; true when waiting succeeded.
    bool getResultDownload();

    ~NetFetcher() override;

private:
    NetFetcher() = default;
    enum class Job { Json, File, FileList };

    static NetFetcher* startWorker(NetFetcher* fetcher, Job job);
    static void* workerMain(void* arg);
    void runJob(Job job);
    void notify();
    bool fetchJSON();
    static bool joinThread(pthread_t thread, bool* started, bool* joined);

    eng::Ref* target_ = nullptr;
    NetFetcherHandler method_ = nullptr;
    pthread_t jsonThread_{};
    bool jsonStarted_ = false, jsonJoined_ = false;
    pthread_t downloadThread_{};
    bool downloadStarted_ = false, downloadJoined_ = false;
    std::string url_;
    std::string path_;
    DownloadList downloadList_;
    cJSON* resultJSON_ = nullptr;
};
