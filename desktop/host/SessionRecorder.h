#pragma once
// Writes what the player does as a script that `tovrana --headless --script
// FILE` replays: first the clock, seed and device id the session started
// with ("start EPOCH SEED DEVICE"), then every touch, key and accelerometer reading the engine is
// given, the moves to the background and back, the clock's jumps and the
// platform side's calls, each after the frames that ran before it ("frames
// N"). A recorded session runs at fixed 1/60 s frames with the clock moving
// with them, so its replay meets every input at the same frame. The frames
// run so far are written with every input and at least once a second, each
// line flushed, so a session cut short replays up to where it stopped. Main
// thread.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "desktop/script/ScriptCommand.h"
#include "engine/EventDispatcher.h"

namespace desktop {

class SessionRecorder : public eng::InputObserver {
public:
    SessionRecorder() = default;
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // Creates path and writes the start line (with the device id, so that a
    // replay from a fresh data folder reports the same); "" or the reason.
    std::string open(const std::string& path, int64_t clockEpoch, long seed, const std::string& deviceId);
    bool isOpen() const { return out_ != nullptr; }

    // Around each frame's step: a clock moved by other means than the frames
    // is written before it; the frame is counted after it.
    void beforeFrame();
    void frameDone();

    void background() { line("background"); }
    void foreground() { line("foreground"); }
    // A script command that acts on the game's state directly ("purchase",
    // "goods", "record", "machine") just ran: written as it stands; the frames
    // it asked for run again with it in the replay. Others are ignored (their
    // inputs are heard by the observer).
    void scriptCommand(const std::string& name, const ScriptArgs& args, uint64_t frames);

    // eng::InputObserver
    void onTouches(eng::TouchPhase phase, const std::vector<eng::TouchInput>& touches) override;
    void onKey(int keyCode, bool pressed) override;
    void onAcceleration(double x, double y, double z) override;

    // Writes the frames since the last line and closes the file.
    void close();

    // Frames (one second of them) after which the count is written without input.
    static constexpr uint64_t kFramesPerFlush = 60;

private:
    void line(const std::string& text);
    void syncClock();

    FILE* out_ = nullptr;
    uint64_t frames_ = 0;   // frames run so far
    uint64_t written_ = 0;  // frames the script has run up to its last line
    int64_t clockMicros_ = 0;
};

}  // namespace desktop
