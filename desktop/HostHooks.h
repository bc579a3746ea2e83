#pragma once
// Where the game plugs into the desktop program. A file of the game's named
// desktop/Game*.cpp (compiled into the program itself) registers, from a
// static HostRegistrar, the factory of its application object and any script
// commands of its own ("purchase", "goods"):
//
//   static desktop::HostRegistrar registrar([] {
//       desktop::setAppFactory([] { return std::make_unique<GameApp>(); });
//       desktop::addScriptCommand({"goods", "N", check, run});
//   });
//
// Without a factory the program shows its demo scene. Registration happens
// before main; the program reads the hooks once at start-up.
#include <functional>
#include <memory>

#include "desktop/ScriptCommand.h"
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

struct HostRegistrar {
    explicit HostRegistrar(const std::function<void()>& registration) { registration(); }
};

}  // namespace desktop
