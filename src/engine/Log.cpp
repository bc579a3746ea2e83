#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}

// Set while this thread's line is in a sink: a line the sink itself logs (a
// platform log call that fails) goes to stderr instead of back into it.
thread_local bool inSink = false;

}  // namespace

void logLine(const std::string& line) {
    if (inSink) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (sink()) {
        inSink = true;
        sink()(line);
        inSink = false;
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

namespace {
std::string vformatText(const char* format, va_list args) {
    // The measuring pass uses up its argument list, so it gets a copy. For "abc" it returns 3 and
    // the buffer takes 4, with the terminator.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        text.assign(buf.data(), static_cast<size_t>(n));
    }
    return text;
}
}  // namespace

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformatText(format, args);
    va_end(args);
    return text;
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformatText(format, args);
    va_end(args);
    logLine(text);
}

LogSink setLogSink(LogSink s) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace eng
