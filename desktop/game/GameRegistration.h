#pragma once
// The game in the desktop program: registers the factory of its application
// object (over the desktop platform side) and its script commands with the
// host's hooks. main() calls it once, before it reads the hooks.

namespace desktop {

void registerGame();

}  // namespace desktop
