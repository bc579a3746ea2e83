/*
 * Keeps the application factory and the extra script commands in one process-wide store, filled by
 * registration and read at start-up. Registration has to come before scriptCommandTable(), which
 * returns a fresh copy that later additions do not reach.
 */
#include "desktop/host/HostHooks.h"

#include <algorithm>
#include <vector>

namespace desktop {

namespace {

struct Hooks {
    AppFactory factory;
    std::vector<ScriptCommand> commands;
};

Hooks& hooks() {
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialized.
    static Hooks h;
    return h;
}

}  // namespace

void setAppFactory(AppFactory factory) {
    hooks().factory = std::move(factory);
}

const AppFactory& appFactory() {
    return hooks().factory;
}

void addScriptCommand(ScriptCommand command) {
    // Registering again (a second registerGame) replaces, so the list never grows.
    auto& commands = hooks().commands;
    commands.erase(std::remove_if(commands.begin(), commands.end(),
                                  [&](const ScriptCommand& c) { return c.name == command.name; }),
                   commands.end());
    commands.push_back(std::move(command));
}

ScriptCommandTable scriptCommandTable() {
    ScriptCommandTable table = builtinScriptCommands();
    for (const ScriptCommand& c : hooks().commands) table.add(c);
    return table;
}

}  // namespace desktop
