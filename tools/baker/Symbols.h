#pragma once
// Reel symbols, 132 x 120: "play1_" ... "play4_" + name + ("" | "_m" | "_s")
// + "_normal", and the home reels' "homepage_icon_" + name + "_normal".
#include <memory>
#include <string>

#include "Canvas.h"

namespace baker {

// Null when the name is not a symbol image name.
std::unique_ptr<Canvas> drawSymbol(const std::string& name);

}  // namespace baker
