/*
 * Reads a script line by line, checks its commands and runs them between frames. A regular file or
 * a text is read through once at loading to check every command, then rewound and read again to
 * run. Input that can be read only once is checked as it comes. The host calls beforeFrame ahead
 * of each frame, and it runs commands until one asks for frames, the script ends or something
 * fails. A command read early waits in ahead_, and a reason left in error_ stops the run until the
 * next load.
 */
#include "desktop/script/ScriptRunner.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>

#include "desktop/script/ScriptArgs.h"

namespace desktop {

std::vector<std::string> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment only where a word would begin: "tap 1 2 # x" gives three words,
        // while "a#b" is one. There is no quoting, so an argument cannot hold a space.
        if (i >= line.size() || line[i] == '#') break;
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

namespace {

// A word of the script as messages show it: bytes that are no printable
// ASCII become \xNN, so a binary file gives a readable line.
std::string printable(const std::string& word) {
    std::string out;
    for (unsigned char c : word) {
        if (c >= 0x20 && c < 0x7f) {
            out += char(c);
        } else {
            // Room for the backslash, the x, two digits and the closing zero.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptCommandTable table) : table_(std::move(table)) {}

ScriptRunner::~ScriptRunner() = default;

// Standard input is used without ownsFile, so it stays open.
ScriptRunner::Source::~Source() {
    if (file && ownsFile) std::fclose(file);
}

// Returns 1 for a line, 0 at the end, -1 for a read error and -2 for a line that is too long. Only
// a returned line is counted in number.
int ScriptRunner::Source::next(std::string& line) {
    line.clear();
    if (!file) {
        // After "a\n" at equals the size, which gives one more, empty line before the end.
        // readCommand skips it.
        if (at > text.size()) return 0;
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        if (end - at > kMaxLineBytes) return -2;
        line.assign(text, at, end - at);
        at = end + 1;
        ++number;
        return 1;
    }
    int c;
    // Tells an empty line, or a last line without a newline, from the end of the file.
    bool any = false;
    while ((c = getc_unlocked(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() >= kMaxLineBytes) return -2;
        line += char(c);
    }
    if (std::ferror(file)) return -1;
    if (!any) return 0;
    ++number;
    return 1;
}

bool ScriptRunner::Source::rewind() {
    at = 0;
    number = 0;
    return !file || std::fseek(file, 0, SEEK_SET) == 0;
}

// Clears what an earlier script left, so a runner can load again. Resetting the source also closes
// its file if it owns it.
void ScriptRunner::begin(const std::string& fileName) {
    file_ = fileName;
    source_.reset();
    checkedAtLoad_ = false;
    ahead_.clear();
    current_ = Line();
    currentLine_ = 0;
    checkedCommands_ = readCommands_ = 0;
    error_.clear();
    quit_ = false;
    waiting_ = false;
    pending_ = CommandResult();
    framesDone_ = 0;
}

// commandsBefore matters only to "start", which must be the first command.
std::string ScriptRunner::check(const Line& line, size_t commandsBefore) const {
    const ScriptCommand* cmd = table_.find(line.command);
    if (!cmd) return "unknown command \"" + printable(line.command) + "\"";
    if (cmd->check) {
        std::string why = cmd->check(line.args);
        if (!why.empty()) return line.command + ": " + why;
    }
    if (line.command == "start" && commandsBefore > 0)
        return "start: only the first command may say how the session started";
    return "";
}

// False means either the end or a failure, and error_ tells which.
bool ScriptRunner::readCommand(Line& out, bool checkIt) {
    std::string raw;
    for (;;) {
        int got = source_->next(raw);
        if (got == 0) return false;
        if (got < 0) {
            // The overlong line was not counted yet, hence the + 1.
            error_ = got == -2 ? where(source_->number + 1) + "line longer than " +
                                     std::to_string(kMaxLineBytes) + " bytes"
                               : file_ + ": cannot read the script";
            return false;
        }
        std::vector<std::string> words = splitScriptLine(raw);
        if (words.empty()) continue;
        out.number = source_->number;
        out.command = words[0];
        out.args = ScriptArgs(words.begin() + 1, words.end());
        if (checkIt) {
            std::string why = check(out, readCommands_);
            if (!why.empty()) {
                error_ = where(out.number) + why;
                return false;
            }
            ++checkedCommands_;
        }
        // Counted after the check, so check sees the number of commands before this one. Blank and
        // comment lines do not count, and "start" may follow them.
        ++readCommands_;
        return true;
    }
}

bool ScriptRunner::checkAll() {
    Line line;
    while (readCommand(line, true)) {
    }
    if (!error_.empty()) return false;
    // The second reading counts from 0 again, while checkedCommands_ keeps the total.
    readCommands_ = 0;
    if (!source_->rewind()) {
        error_ = file_ + ": cannot read the script";
        return false;
    }
    checkedAtLoad_ = true;
    return true;
}

bool ScriptRunner::loadFile(const std::string& path) {
    const bool standardInput = path == "-";
    begin(standardInput ? "stdin" : path);
    auto source = std::make_unique<Source>();
    struct stat st;
    if (standardInput) {
        source->file = stdin;
    } else if (::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        source->file = std::fopen(path.c_str(), "r");
        source->ownsFile = true;
    }
    if (!source->file) {
        error_ = path + ": cannot read the script";
        return false;
    }
    source_ = std::move(source);
    // A file is checked whole first; what can be read only once is checked
    // as it runs, its first command now (it may say how the session starts).
    if (!standardInput && S_ISREG(st.st_mode)) return checkAll();
    // An empty input leaves ahead_ empty without an error, so loading succeeds.
    Line first;
    if (readCommand(first, true)) ahead_.push_back(std::move(first));
    return error_.empty();
}

bool ScriptRunner::loadText(const std::string& text, const std::string& fileName) {
    begin(fileName);
    source_ = std::make_unique<Source>();
    source_->text = text;
    return checkAll();
}

// Commands read ahead come first and are not checked a second time.
bool ScriptRunner::nextCommand(Line& out) {
    if (!ahead_.empty()) {
        out = std::move(ahead_.front());
        ahead_.pop_front();
        return true;
    }
    if (!source_) return false;
    return readCommand(out, !checkedAtLoad_);
}

// Only looks at the first command and leaves it in ahead_, so it still runs in its turn. It
// belongs before the first beforeFrame, which takes commands away. Without a device in the script,
// deviceId is left as it was.
bool ScriptRunner::startOf(int64_t& clockEpoch, long& seed, std::string* deviceId) {
    if (ahead_.empty()) {
        Line first;
        if (!source_ || !readCommand(first, !checkedAtLoad_)) return false;
        ahead_.push_back(std::move(first));
    }
    const Line& line = ahead_.front();
    if (line.command != "start") return false;
    int64_t c = 0, s = 0;
    // The check has passed by now, so both arguments exist and are integers.
    parseInteger(line.args[0], c);
    parseInteger(line.args[1], s);
    clockEpoch = c;
    seed = static_cast<long>(s);
    if (deviceId && line.args.size() > 2) *deviceId = line.args[2];
    return true;
}

// After "frames 2" two calls return Frame, and the third goes on to the next command. Commands
// that ask for no frames run one after another within a single call.
ScriptRunner::State ScriptRunner::beforeFrame(ScriptHost& host) {
    if (!error_.empty()) return State::Failed;
    for (;;) {
        if (waiting_) {
            if (framesDone_ < pending_.frames) {
                ++framesDone_;
                if (pending_.beforeFrame) pending_.beforeFrame(framesDone_);
                return State::Frame;
            }
            waiting_ = false;
            if (pending_.afterFrames) pending_.afterFrames();
            pending_ = CommandResult();
        }
        // Tested after the pending frames, so a quitting command still gets those it asked for.
        if (quit_) return State::Quit;
        if (!nextCommand(current_)) return error_.empty() ? State::Finished : State::Failed;
        const Line& line = current_;
        currentLine_ = line.number;
        const ScriptCommand* cmd = table_.find(line.command);
        CommandResult result = cmd->run(host, line.args);
        if (!result.error.empty()) {
            error_ = where(line.number) + line.command + ": " + result.error;
            return State::Failed;
        }
        // Told only of commands that succeeded, before their frames run.
        if (listener_) listener_(line.command, line.args, result.frames);
        if (result.quit) quit_ = true;
        pending_ = std::move(result);
        framesDone_ = 0;
        // Set even for 0 frames, so that afterFrames is called on the next turn of the loop.
        waiting_ = true;
    }
}

}  // namespace desktop
