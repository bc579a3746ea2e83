#pragma once
// The commands a script may use. The table holds the built-in commands and
// whatever the game adds (the two platform-side callbacks, say); a command
// with a name already present replaces the old one. Each command first checks
// its arguments when the script is loaded (so a bad line stops the run before
// anything happens), then runs when the script reaches it.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktop {

using ScriptArgs = std::vector<std::string>;

// What a command can ask of the program hosting the script.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Seconds per frame (the director's frame interval).
    virtual double frameInterval() const = 0;
    // Draws the current frame in software and saves it as PNG at path.
    // "" on success, else the reason.
    virtual std::string screenshot(const std::string& path) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // One accelerometer reading above 1.5 g, then the device at rest.
    virtual void shake() = 0;
    virtual void requestQuit() = 0;
    // Where an output file named in a script goes (relative names land in
    // the screenshot folder when one was given).
    virtual std::string outputPath(const std::string& name) const = 0;
};

// What running one command asks for next.
struct CommandResult {
    // Not empty: the run stops here with this reason.
    std::string error;
    // Frames to run before the next command.
    uint64_t frames = 0;
    // Called before each of those frames with its number (1 … frames).
    std::function<void(uint64_t frame)> beforeFrame;
    // Called once after the last of them (or at once when frames is 0).
    std::function<void()> afterFrames;
    // The script ends here (after those frames).
    bool quit = false;

    static CommandResult ok() { return {}; }
    static CommandResult fail(std::string why) {
        CommandResult r;
        r.error = std::move(why);
        return r;
    }
};

struct ScriptCommand {
    std::string name;
    // The arguments, for messages ("X Y").
    std::string usage;
    // "" when the arguments are good, else the reason. Empty function: any.
    std::function<std::string(const ScriptArgs& args)> check;
    std::function<CommandResult(ScriptHost& host, const ScriptArgs& args)> run;
};

class ScriptCommandTable {
public:
    void add(ScriptCommand command) { commands_[command.name] = std::move(command); }
    const ScriptCommand* find(const std::string& name) const {
        auto it = commands_.find(name);
        return it == commands_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& c : commands_) out.push_back(c.first);
        return out;
    }

private:
    std::map<std::string, ScriptCommand> commands_;
};

// The table with every built-in command (and no game commands).
ScriptCommandTable builtinScriptCommands();

}  // namespace desktop
