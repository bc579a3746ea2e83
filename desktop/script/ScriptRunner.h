#pragma once
// Runs a script: a text file of one command a line ("tap 240 400"), "#"
// starting a comment. Lines are read as they are run, so a script of any
// length (a recorded day of play) costs the same memory. A file (or a text)
// is first read through once with every line checked: an unknown command or
// a bad argument fails the load with "FILE:LINE: reason" before anything
// runs. A script that can only be read once (standard input, a pipe) is
// checked line by line as it runs, and a bad line fails the run there. The
// host calls beforeFrame() before each frame: it runs commands until one asks
// for frames (wait, frames, drag), the script ends, quits or fails (a failure
// also reads "FILE:LINE: reason").
#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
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

    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // A file, a pipe ("/dev/fd/N"), or "-": standard input.
    bool loadFile(const std::string& path);
    // fileName only names the script in messages.
    bool loadText(const std::string& text, const std::string& fileName);
    const std::string& error() const { return error_; }
    // The commands checked so far: all of a file's or a text's after the load.
    size_t lineCount() const { return checkedCommands_; }
    // Longest line read; a longer one is an error.
    static constexpr size_t kMaxLineBytes = 1u << 20;

    // A script that begins with "start EPOCH SEED" (a recorded session) says
    // the clock and seed to start the program with: true and both set.
    // (Reads the first command of a script read as it runs.) A recorded
    // session's third word, the device id, goes to deviceId when asked for.
    bool startOf(int64_t& clockEpoch, long& seed, std::string* deviceId = nullptr);

    // Hears each command that ran, with the frames it asks for (a session
    // recorder).
    using CommandListener = std::function<void(const std::string&, const ScriptArgs&, uint64_t frames)>;
    void setCommandListener(CommandListener listener) { listener_ = std::move(listener); }

    State beforeFrame(ScriptHost& host);
    // The line of the command running now (or last), 0 before the first.
    int currentLine() const { return currentLine_; }

private:
    struct Line {
        int number = 0;
        std::string command;
        ScriptArgs args;
    };
    // Where the lines come from: a file or a pipe, or a text.
    struct Source {
        FILE* file = nullptr;
        bool ownsFile = false;
        std::string text;
        size_t at = 0;
        int number = 0;  // lines read so far
        ~Source();
        // The next line (without its newline): 1, 0 at the end, -1 on a read
        // error, -2 when it is longer than kMaxLineBytes.
        int next(std::string& line);
        bool rewind();
    };
    std::string where(int line) const { return file_ + ":" + std::to_string(line) + ": "; }
    void begin(const std::string& fileName);
    // Reads the source to its end checking every line; false with error_ set.
    bool checkAll();
    // The next command from the source (checked when the load did not check
    // it): true with it in out, false at the end or with error_ set.
    bool readCommand(Line& out, bool check);
    // A line's command checked; "" or the reason.
    std::string check(const Line& line, size_t commandsBefore) const;
    bool nextCommand(Line& out);

    ScriptCommandTable table_;
    std::string file_;
    std::unique_ptr<Source> source_;
    bool checkedAtLoad_ = false;
    std::deque<Line> ahead_;  // read before they run (the first command, for startOf)
    Line current_;
    int currentLine_ = 0;
    size_t checkedCommands_ = 0, readCommands_ = 0;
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
