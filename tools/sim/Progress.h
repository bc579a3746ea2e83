#pragma once
// Progress of a long run on a terminal: spins done, the rate and the time
// left, redrawn on one line of standard error. It stays silent when standard
// error is not a terminal, and during the first two seconds of a run (a short
// run prints nothing at all). Workers add to done(); the thread that waits
// calls poll() now and then and finish() at the end.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

namespace sim {

class Progress {
public:
    // total: spins (or other units) the whole run will make, all threads
    // together; label: what runs.
    Progress(int64_t total, std::string label, std::string unit = "spins");
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    std::atomic<int64_t>& done() { return done_; }
    void setLabel(std::string label) { label_ = std::move(label); }
    void poll();
    void finish();

    // The line poll() draws for these figures (exposed for tests).
    static std::string line(const std::string& label, int64_t done, int64_t total, double seconds,
                            const std::string& unit = "spins");

private:
    std::atomic<int64_t> done_{0};
    int64_t total_;
    std::string label_;
    std::string unit_;
    std::chrono::steady_clock::time_point start_;
    bool terminal_;
    bool drawn_ = false;
};

}  // namespace sim
