#pragma once
// Runs a script: a text file of one command a line ("tap 240 400"), "#"
// starting a comment. The whole file is read and every line checked first;
// an unknown command or a bad argument fails the load with
// "FILE:LINE: reason". The host then calls beforeFrame() before each frame:
// it runs commands until one asks for frames (wait, frames, drag), the script
// ends, quits or fails (a failure also reads "FILE:LINE: reason").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/script/ScriptCommand.h"

namespace desktop {

class ScriptRunner {
public:
    enum class State {
        Frame,     // run one frame, then call beforeFrame again
        Finished,  // the last command ran
        Quit,      // a quit command ran
        Failed,    // see error()
    };

    // The table is copied: commands added later do not reach this runner.
    explicit ScriptRunner(ScriptCommandTable table);

    bool loadFile(const std::string& path);
    // fileName only names the script in messages.
    bool loadText(const std::string& text, const std::string& fileName);
    const std::string& error() const { return error_; }
    size_t lineCount() const { return lines_.size(); }

    // A script that begins with "start EPOCH SEED" (a recorded session) says
    // the clock and seed to start the program with: true and both set.
    bool startOf(int64_t& clockEpoch, long& seed, std::string* deviceId = nullptr) const;

    // Hears each command that ran, with the frames it asks for (a session
    // recorder).
    using CommandListener = std::function<void(const std::string&, const ScriptArgs&, uint64_t frames)>;
    void setCommandListener(CommandListener listener) { listener_ = std::move(listener); }

    State beforeFrame(ScriptHost& host);
    // The line of the command running now (or last), 0 before the first.
    int currentLine() const { return current_ ? lines_[current_ - 1].number : 0; }

private:
    struct Line {
        int number;
        std::string command;
        ScriptArgs args;
    };
    std::string where(int line) const { return file_ + ":" + std::to_string(line) + ": "; }

    ScriptCommandTable table_;
    std::string file_;
    std::vector<Line> lines_;
    size_t current_ = 0;  // lines started so far
    std::string error_;
    bool quit_ = false;
    CommandResult pending_;
    uint64_t framesDone_ = 0;
    bool waiting_ = false;
    CommandListener listener_;
};

// Splits one script line into words; "#" at the start of a word begins a
// comment. Exposed for tests.
std::vector<std::string> splitScriptLine(const std::string& line);

}  // namespace desktop
