#pragma once
// Dialog pages and overlays: statistics, settings, rate, exchange,
// out-of-coins, unlock and congratulation pictures, quit, win flashes.
#include <memory>
#include <string>

#include "Canvas.h"

namespace baker {

// The named image of this group (logical name without ".png"), or null when
// the name is not one of them.
std::unique_ptr<Canvas> drawDialog(const std::string& name);

}  // namespace baker
