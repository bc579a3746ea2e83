#pragma once
// The named design points of the layout table "gameitemposition.plist"
// ("classic_btn_spin" -> "414,92"), for the script's tap-item. Read once,
// through the search paths, on first use. Main thread only.
#include <string>

#include "engine/Geometry.h"

namespace desktop {

// False when the table has no such name (or no table was found).
bool itemPosition(const std::string& name, eng::Vec2& out);
// Forget the table, so the next lookup reads it again (tests).
void resetItemPositions();

}  // namespace desktop
