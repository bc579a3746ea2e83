/*
 * Carries a request from the pending queue to its callback. takeStartable() turns pending jobs
 * into running ones, finish() posts the reply and then frees the slot, and deliver() matches the
 * id to its callback on the main thread. The mutex covers the queue, options and counters; the
 * callback map is used without it.
 */
#include "engine/HttpClientCore.h"

#include "engine/MainThreadQueue.h"

namespace eng {

bool HttpClientCore::takeStartable(std::vector<HttpJob>& starting, HttpClientOptions& startOptions) {
    std::lock_guard<std::mutex> lock(mutex);
    if (stopping) return false;
    startOptions = options;
    // With a limit of 4 and 3 running, one job is taken and the rest keep their order.
    while (!pending.empty() && running < startOptions.maxConcurrent) {
        starting.push_back(std::move(pending.front()));
        pending.pop_front();
        ++running;
    }
    return true;
}

void HttpClientCore::finish(const HttpJob& job, HttpResponse response) {
    response.url = job.url;
    response.tag = job.tag;
    // Handed over before it stops counting, so that a client found idle has
    // every reply in the main-thread queue already.
    post(job.id, std::move(response));
    std::lock_guard<std::mutex> lock(mutex);
    --running;
}

std::string HttpClientCore::bodyTooLargeText(size_t maxBodyBytes) {
    return "response body larger than " + std::to_string(maxBodyBytes) + " bytes";
}

void HttpClientCore::post(uint64_t id, HttpResponse response) {
    runOnMainThread(
        [self = shared_from_this(), id, response = std::move(response)] { self->deliver(id, response); });
}

void HttpClientCore::deliver(uint64_t id, const HttpResponse& response) {
    if (closed) return;
    auto it = waiting.find(id);
    if (it == waiting.end()) return;  // cancelled
    // Taken out of the map before the call, so a callback that changes the map can't invalidate
    // what is still used here.
    HttpCallback callback = std::move(it->second.callback);
    waiting.erase(it);
    if (callback) callback(response);
}

}  // namespace eng
