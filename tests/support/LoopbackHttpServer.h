#pragma once
// A tiny HTTP/1.1 server for tests, on 127.0.0.1 and a port the system picks.
// It answers each path with a canned response (404 for paths it was not told
// about), can be told to hold a connection without ever answering or to close
// it at once, and records every request line exactly as it arrived. Each
// connection is served on its own thread (at most 256 at once; more are
// closed unanswered) and closed after one answer. It stops
// and joins its threads when destroyed, also with connections still held.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
public:
    enum class Behaviour {
        Answer,       // send the canned response
        NeverAnswer,  // read the request, then hold the connection until the server stops
        CloseAtOnce,  // read and record the request, then close without answering
    };

    struct Response {
        int status = 200;
        std::string body;
        // Sent as given, after the status line; "Content-Length" and
        // "Connection: close" are added unless withLength is false, in which
        // case the body simply ends when the connection closes.
        std::vector<std::pair<std::string, std::string>> headers;
        bool withLength = true;
        Behaviour behaviour = Behaviour::Answer;
        // A slow server: wait this long before answering.
        std::chrono::milliseconds delay{0};
    };

    struct Request {
        std::string line;  // e.g. "GET /v1/Login?x=1 HTTP/1.1", without CRLF
        std::string head;  // the whole request head as received, CRLFs included
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + pathAndQuery
    std::string url(const std::string& pathAndQuery) const;

    // path is matched without its query ("/v1/Login").
    void setResponse(const std::string& path, Response response);
    void setBehaviour(const std::string& path, Behaviour behaviour);
    // Shorthands for the usual canned answers.
    static Response text(int status, std::string body);
    static Response redirect(int status, const std::string& location);

    std::vector<Request> requests() const;
    std::vector<std::string> requestLines() const;
    size_t requestCount() const;
    // Waits until at least n requests have arrived; false on timeout.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout) const;

private:
    void acceptLoop();
    void serve(int fd);
    Response responseFor(const std::string& target) const;

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};  // written once at shutdown; every poll watches it
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::map<std::string, Response> responses_;
    std::vector<Request> requests_;
    struct Connection {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Connection> connections_;
};

}  // namespace testing_support
