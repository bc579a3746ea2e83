#include "desktop/script/ScriptRunner.h"

#include <cctype>
#include <cstdio>

#include "desktop/script/ScriptArgs.h"
#include "engine/FileUtils.h"

namespace desktop {

std::vector<std::string> splitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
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
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptCommandTable table) : table_(std::move(table)) {}

bool ScriptRunner::loadFile(const std::string& path) {
    std::string text;
    if (!eng::FileUtils::readFile(path, text, 4u << 20)) {
        file_ = path;
        error_ = path + ": cannot read the script";
        return false;
    }
    return loadText(text, path);
}

bool ScriptRunner::loadText(const std::string& text, const std::string& fileName) {
    file_ = fileName;
    lines_.clear();
    current_ = 0;
    error_.clear();
    quit_ = false;
    waiting_ = false;
    int number = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        std::vector<std::string> words = splitScriptLine(raw);
        if (words.empty()) continue;
        Line line{number, words[0], ScriptArgs(words.begin() + 1, words.end())};
        const ScriptCommand* cmd = table_.find(line.command);
        if (!cmd) {
            error_ = where(number) + "unknown command \"" + printable(line.command) + "\"";
            return false;
        }
        if (cmd->check) {
            std::string why = cmd->check(line.args);
            if (!why.empty()) {
                error_ = where(number) + line.command + ": " + why;
                return false;
            }
        }
        if (line.command == "start" && !lines_.empty()) {
            error_ = where(number) + "start: only the first command may say how the session started";
            return false;
        }
        lines_.push_back(std::move(line));
    }
    return true;
}

bool ScriptRunner::startOf(int64_t& clockEpoch, long& seed, std::string* deviceId) const {
    if (lines_.empty() || lines_[0].command != "start") return false;
    int64_t c = 0, s = 0;
    parseInteger(lines_[0].args[0], c);
    parseInteger(lines_[0].args[1], s);
    clockEpoch = c;
    seed = static_cast<long>(s);
    if (deviceId && lines_[0].args.size() > 2) *deviceId = lines_[0].args[2];
    return true;
}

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
        if (quit_) return State::Quit;
        if (current_ >= lines_.size()) return State::Finished;
        const Line& line = lines_[current_++];
        const ScriptCommand* cmd = table_.find(line.command);
        CommandResult result = cmd->run(host, line.args);
        if (!result.error.empty()) {
            error_ = where(line.number) + line.command + ": " + result.error;
            return State::Failed;
        }
        if (listener_) listener_(line.command, line.args, result.frames);
        if (result.quit) quit_ = true;
        pending_ = std::move(result);
        framesDone_ = 0;
        waiting_ = true;
    }
}

}  // namespace desktop
