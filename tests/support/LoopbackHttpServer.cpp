/*
 * One thread accepts connections and gives each a thread of its own, which reads a request head,
 * looks up the canned response, records the request and then acts out the response's behaviour.
 * The mutex guards the responses, the request log and the connection list; waiting on clients
 * happens outside it. Shutdown rests on the wake pipe: its one byte is never read, so the pipe
 * stays readable and ends every wait, which lets the destructor join all threads.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testing_support {
namespace {

// Tested before each read, so a head can pass this by almost one 4096-byte buffer. One still
// unfinished by then is closed without being recorded.
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxConnections = 256;

// Unlisted codes still give a complete status line, for example "418 Status".
const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

// Sends everything unless the client goes away or the server stops (wakeFd
// readable), so a client that stops reading cannot hang the server.
void sendAll(int fd, int wakeFd, const std::string& data) {
    // Bytes the kernel has taken so far. If 4 of 10 go out, the next round sends 6 from offset 4.
    size_t done = 0;
    while (done < data.size()) {
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents & POLLIN) return;
        // MSG_NOSIGNAL turns a vanished client into an error instead of a SIGPIPE that would end
        // the process. MSG_DONTWAIT returns to poll when the buffer is full, where the wake pipe
        // is watched too.
        ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

// The thread starts last, because it uses the pipe and the listening socket from its first step.
LoopbackHttpServer::LoopbackHttpServer() {
    if (::pipe(wakePipe_) != 0) throw std::runtime_error("LoopbackHttpServer: pipe failed");
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) throw std::runtime_error("LoopbackHttpServer: socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below writes the chosen one back into
    // addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("LoopbackHttpServer: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

// The accept thread is joined first, so that no connection can be added once the list is taken.
LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    char b = 1;
    (void)!::write(wakePipe_[1], &b, 1);
    acceptThread_.join();
    std::vector<Connection> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken out under the lock but joined outside it: a serving thread may still need the
        // mutex, and joining while holding it would deadlock.
        connections.swap(connections_);
    }
    for (auto& c : connections) c.thread.join();
    ::close(listenFd_);
    ::close(wakePipe_[0]);
    ::close(wakePipe_[1]);
}

std::string LoopbackHttpServer::url(const std::string& pathAndQuery) const {
    return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
}

void LoopbackHttpServer::setResponse(const std::string& path, Response response) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces the whole entry, including a behaviour set earlier with setBehaviour().
    responses_[path] = std::move(response);
}

void LoopbackHttpServer::setBehaviour(const std::string& path, Behaviour behaviour) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Keeps the rest of the entry. For a new path it creates a default one, a 200 with an empty
    // body, in place of the 404.
    responses_[path].behaviour = behaviour;
}

LoopbackHttpServer::Response LoopbackHttpServer::text(int status, std::string body) {
    Response r;
    r.status = status;
    r.body = std::move(body);
    r.headers = {{"Content-Type", "text/plain"}};
    return r;
}

LoopbackHttpServer::Response LoopbackHttpServer::redirect(int status, const std::string& location) {
    Response r;
    r.status = status;
    r.headers = {{"Location", location}};
    return r;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> LoopbackHttpServer::requestLines() const {
    std::vector<std::string> out;
    // requests() takes the lock and returns a copy; locking here as well would deadlock, since the
    // mutex is not recursive.
    for (const auto& r : requests()) out.push_back(r.line);
    return out;
}

size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

bool LoopbackHttpServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // Counts all requests since the start, not just new ones, so it returns at once when n have
    // already arrived.
    return arrived_.wait_for(lock, timeout, [&] { return requests_.size() >= n; });
}

LoopbackHttpServer::Response LoopbackHttpServer::responseFor(const std::string& target) const {
    // "/v1/Login?x=1" has its '?' at 9 and gives "/v1/Login"; without a '?' the whole target is
    // kept.
    std::string path = target.substr(0, target.find('?'));
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = responses_.find(path);
    // Returned as a copy, so a later setResponse() does not alter an answer already under way.
    if (it != responses_.end()) return it->second;
    return text(404, "not found");
}

void LoopbackHttpServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        // After an interrupted poll the revents are still zero, so the checks below simply lead to
        // another round.
        if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
        if (stopping_ || (fds[1].revents & POLLIN)) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // Join the connections that are over, so a long test never piles up threads.
        for (auto it = connections_.begin(); it != connections_.end();) {
            // The flag is set as the thread's last step, when it no longer needs the mutex, so
            // joining under the lock cannot deadlock.
            if (*it->done) {
                it->thread.join();
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
        if (connections_.size() >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        // Shared by the thread and its list entry, so the flag stays in place when the vector
        // moves or erases entries.
        auto done = std::make_shared<std::atomic<bool>>(false);
        connections_.push_back(Connection{std::thread([this, fd, done] {
                                              serve(fd);
                                              *done = true;
                                          }),
                                          done});
    }
}

// Owns fd and closes it on both ways out. The request is recorded before the answer is sent, so a
// client that has its answer can count on requestCount() including it.
void LoopbackHttpServer::serve(int fd) {
    // Reads until the end of the request head, the server stopping, or the
    // client leaving. Returns false in the last two cases.
    auto waitReadable = [&]() {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR) return false;
        // Also true when the client has hung up; the recv that follows then returns 0 or less and
        // ends the caller's loop.
        return !(fds[1].revents & POLLIN) && !stopping_;
    };

    std::string head;
    bool complete = false;
    while (!complete && head.size() < kMaxHead && waitReadable()) {
        char buf[4096];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        head.append(buf, static_cast<size_t>(n));
        // Searches all that has arrived, so an end marker split over two reads is still found.
        complete = head.find("\r\n\r\n") != std::string::npos;
    }
    if (!complete) {
        ::close(fd);
        return;
    }
    // Cuts off anything after the blank line, such as the start of a body, and keeps the four end
    // bytes.
    head.resize(head.find("\r\n\r\n") + 4);
    Request req{head.substr(0, head.find("\r\n")), head};
    // "GET <target> HTTP/1.1"
    size_t sp1 = req.line.find(' ');
    size_t sp2 = req.line.find(' ', sp1 == std::string::npos ? 0 : sp1 + 1);
    // For "GET /v1/Login?x=1 HTTP/1.1" the spaces are at 3 and 17, giving 13 characters from 4.
    // With no space the target is empty; with only one it is the rest of the line.
    std::string target = sp1 == std::string::npos ? "" : req.line.substr(sp1 + 1, sp2 - sp1 - 1);
    Response response = responseFor(target);

    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
        arrived_.notify_all();
    }
    switch (response.behaviour) {
        case Behaviour::CloseAtOnce:
            break;
        case Behaviour::NeverAnswer:
            // Hold on until the client gives up or the server stops.
            while (waitReadable()) {
                char buf[256];
                // Incoming bytes must be read and dropped, or poll would report them again at once
                // and the loop would spin.
                if (::recv(fd, buf, sizeof buf, 0) <= 0) break;
            }
            break;
        case Behaviour::Answer: {
            if (response.delay.count() > 0) {
                pollfd wake = {wakePipe_[0], POLLIN, 0};
                // Serves as a sleep that shutdown can cut short: 0 means the delay has passed.
                if (::poll(&wake, 1, static_cast<int>(response.delay.count())) != 0) break;  // stopping
            }
            std::string out =
                "HTTP/1.1 " + std::to_string(response.status) + " " + reasonFor(response.status) + "\r\n";
            for (const auto& h : response.headers) out += h.first + ": " + h.second + "\r\n";
            if (response.withLength)
                out += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
            // Tells the client not to reuse the connection, as only one request is served on it.
            out += "Connection: close\r\n\r\n";
            out += response.body;
            sendAll(fd, wakePipe_[0], out);
            break;
        }
    }
    ::close(fd);
}

}  // namespace testing_support
