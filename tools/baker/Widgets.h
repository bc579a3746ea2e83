#pragma once
// Small pieces: lamps, pay lines, grass, lock, badges, bars, clocks, the
// free-spin banner and the transparent reel window.
#include <memory>
#include <string>

#include "Canvas.h"

namespace baker {

// The named image of this group (logical name without ".png"), or null when
// the name is not one of them.
std::unique_ptr<Canvas> drawWidget(const std::string& name);

}  // namespace baker
