#pragma once
// Full-screen art: machine and home front panels with their reel windows,
// reel backgrounds, the selection screen, the carousel, help and splash.
#include <memory>
#include <string>

#include "Canvas.h"

namespace baker {

// The named image of this group (logical name without ".png"), or null when
// the name is not one of them.
std::unique_ptr<Canvas> drawScreen(const std::string& name);

}  // namespace baker
