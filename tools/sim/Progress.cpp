/*
 * Turns a shared counter into a status line that overwrites itself on standard error. poll() reads
 * the atomic count, has line() format it and sets drawn_, which tells finish() there is a line to
 * erase. label_ and drawn_ are plain members, so setLabel(), poll() and finish() belong on one
 * thread.
 */
#include "Progress.h"

#include <unistd.h>

#include <cstdio>

namespace sim {

namespace {

constexpr double kQuietSeconds = 2.0;

// The unit is picked before rounding, so 999,960 gives "1000.0 k", not "1.0 M".
std::string count(double v) {
    char buf[32];
    if (v >= 1e9)
        std::snprintf(buf, sizeof buf, "%.2f G", v / 1e9);
    else if (v >= 1e6)
        std::snprintf(buf, sizeof buf, "%.1f M", v / 1e6);
    else if (v >= 1e3)
        std::snprintf(buf, sizeof buf, "%.1f k", v / 1e3);
    else
        std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

}  // namespace

Progress::Progress(int64_t total, std::string label, std::string unit)
    : total_(total),
      label_(std::move(label)),
      unit_(std::move(unit)),
      start_(std::chrono::steady_clock::now()),
      terminal_(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    finish();
}

std::string Progress::line(const std::string& label, int64_t done, int64_t total, double seconds,
                           const std::string& unit) {
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    std::string out = label + ": " + count(static_cast<double>(done)) + " of " +
                      count(static_cast<double>(total)) + " " + unit + ", " + count(rate) + " " + unit + "/s";
    // Avoids dividing by a zero rate and a negative time once done passes total.
    if (rate > 0 && total > done) {
        char buf[32];
        std::snprintf(buf, sizeof buf, ", %.0f s left", static_cast<double>(total - done) / rate);
        out += buf;
    }
    return out;
}

void Progress::poll() {
    if (!terminal_) return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (seconds < kQuietSeconds) return;
    // Erasing first keeps a shorter line from leaving the old one's tail.
    std::fprintf(stderr, "\r\033[K%s",
                 line(label_, done_.load(std::memory_order_relaxed), total_, seconds, unit_).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void Progress::finish() {
    // Makes a second call, such as the destructor's, harmless.
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    drawn_ = false;
}

}  // namespace sim
