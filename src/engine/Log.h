#pragma once
// One logging function for the whole program: plain lines, to stderr unless a
// sink is installed (tests capture lines this way).
#include <functional>
#include <string>

namespace eng {

using LogSink = std::function<void(const std::string& line)>;

// printf-style; the line gets no prefix and no trailing newline is needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& line);
// printf into a string as long as the values need (nothing is cut).
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Installs a sink (empty function: back to stderr). Returns the previous one.
// Sinks are called one line at a time; a line logged from inside a sink (its
// own failure) goes to stderr.
LogSink setLogSink(LogSink sink);

}  // namespace eng
