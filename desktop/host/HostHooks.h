#pragma once
// Where the game plugs into the desktop program. main() calls the game's
// registration (desktop/game/GameRegistration.h) before anything else; it
// sets the factory of the application object and adds the game's own script
// commands ("purchase", "goods", "tap-item"):
//
//   desktop::setAppFactory([] { return std::make_unique<GameApp>(); });
//   desktop::addScriptCommand({"goods", "N", check, run});
//
// Without a factory the program has nothing to run and says so. The program
// reads the hooks once at start-up.
#include <functional>
#include <memory>

#include "desktop/script/ScriptCommand.h"
#include "engine/Application.h"

namespace desktop {

// Makes the application object; called once, after the engine is set up
// (search paths, data directory, clock, seed) and before the window or the
// headless loop starts.
using AppFactory = std::function<std::unique_ptr<eng::Application>()>;

void setAppFactory(AppFactory factory);
const AppFactory& appFactory();

// Adds a command over the built-in ones (same name: replaces it).
void addScriptCommand(ScriptCommand command);
// The built-in commands with the registered ones on top.
ScriptCommandTable scriptCommandTable();

}  // namespace desktop
