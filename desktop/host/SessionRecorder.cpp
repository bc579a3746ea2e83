/*
 * Writes a running session to a script file as it happens. Inputs, moves to the background and
 * state commands pass through line(), which first writes any clock jump and the frames still
 * pending, so that the replay meets them in the same order. frames_ counts what has run, written_
 * what the file accounts for. With no file open, the recording calls do nothing.
 */
#include "desktop/host/SessionRecorder.h"

#include <cinttypes>

#include "engine/Clock.h"
#include "engine/Log.h"

namespace desktop {

namespace {

const char* phaseName(eng::TouchPhase phase) {
    switch (phase) {
        case eng::TouchPhase::Began:
            return "began";
        case eng::TouchPhase::Moved:
            return "moved";
        case eng::TouchPhase::Ended:
            return "ended";
        default:
            return "cancelled";
    }
}

// Nine significant digits give a float back exactly.
std::string number(double v, int digits) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}

}  // namespace

SessionRecorder::~SessionRecorder() {
    close();
}

std::string SessionRecorder::open(const std::string& path, int64_t clockEpoch, long seed,
                                  const std::string& deviceId) {
    // An earlier session is finished first, so that its file handle is not leaked.
    close();
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) return "cannot write \"" + path + "\"";
    std::fprintf(out_,
                 "# A session recorded by tovrana --record; replay it with\n"
                 "# tovrana --headless --script FILE (with the same --data-dir start).\n"
                 "start %" PRId64 " %ld %s\n",
                 clockEpoch, seed, deviceId.c_str());
    std::fflush(out_);
    frames_ = written_ = 0;
    // The baseline for jumps: a clock set after this point is written as a "clock" line.
    clockMicros_ = eng::Clock::nowMicros();
    return "";
}

void SessionRecorder::line(const std::string& text) {
    if (!out_) return;
    // A jump comes back into line() as a "clock" line, which also writes the pending frames; the
    // text then follows it. With 130 frames run and 120 written, the file gets "frames 10", the
    // clock line and the text.
    syncClock();
    if (frames_ > written_) {
        std::fprintf(out_, "frames %" PRIu64 "\n", frames_ - written_);
        written_ = frames_;
    }
    std::fprintf(out_, "%s\n", text.c_str());
    std::fflush(out_);
}

void SessionRecorder::syncClock() {
    const int64_t now = eng::Clock::nowMicros();
    if (now == clockMicros_) return;
    const int64_t delta = now - clockMicros_;
    // Updated before line() is called, because line() calls syncClock() again and must then find
    // no difference, or the two would recurse.
    clockMicros_ = now;
    char buf[48];
    // The sign is written apart from the digits, as -500000 / 1000000 is 0 and would lose it; that
    // jump reads "clock -0.500000".
    std::snprintf(buf, sizeof buf, "clock %c%" PRId64 ".%06" PRId64, delta < 0 ? '-' : '+',
                  (delta < 0 ? -delta : delta) / 1000000, (delta < 0 ? -delta : delta) % 1000000);
    line(buf);
}

// Catches jumps made between frames; once the step has run, frameDone() takes a new baseline and
// they would be lost.
void SessionRecorder::beforeFrame() {
    if (out_) syncClock();
}

void SessionRecorder::frameDone() {
    if (!out_) return;
    ++frames_;
    clockMicros_ = eng::Clock::nowMicros();  // the frame moved it
    // A session that ends in a crash, or with its display gone, keeps all but
    // the last second of its frames.
    if (frames_ - written_ >= kFramesPerFlush) {
        std::fprintf(out_, "frames %" PRIu64 "\n", frames_ - written_);
        written_ = frames_;
        std::fflush(out_);
    }
}

void SessionRecorder::scriptCommand(const std::string& name, const ScriptArgs& args, uint64_t frames) {
    if (name != "purchase" && name != "goods" && name != "record" && name != "machine") return;
    std::string text = name;
    for (const std::string& a : args) text += " " + a;
    line(text);
    written_ += frames;
}

// The touches of one call share a line of id, x and y triples, such as "touch began 0 12.5 40".
void SessionRecorder::onTouches(eng::TouchPhase phase, const std::vector<eng::TouchInput>& touches) {
    std::string text = std::string("touch ") + phaseName(phase);
    for (const eng::TouchInput& t : touches)
        text += " " + std::to_string(t.id) + " " + number(t.location.x, 9) + " " + number(t.location.y, 9);
    line(text);
}

void SessionRecorder::onKey(int keyCode, bool pressed) {
    line(std::string("keycode ") + (pressed ? "pressed " : "released ") + std::to_string(keyCode));
}

// The readings are doubles, which need seventeen digits to come back exactly.
void SessionRecorder::onAcceleration(double x, double y, double z) {
    line("accel " + number(x, 17) + " " + number(y, 17) + " " + number(z, 17));
}

// Clearing out_ makes a second close, such as the destructor's, do nothing. A failing fclose() can
// mean that buffered text did not reach the disk, hence the log.
void SessionRecorder::close() {
    if (!out_) return;
    if (frames_ > written_) std::fprintf(out_, "frames %" PRIu64 "\n", frames_ - written_);
    written_ = frames_;
    if (std::fclose(out_) != 0) eng::log("DESKTOP: the session record could not be completed");
    out_ = nullptr;
}

}  // namespace desktop
