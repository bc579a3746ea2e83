#pragma once
// The contact sheet of one sprite sheet of the baked set.
#include <string>

#include "PreviewAssets.h"

namespace baker {

// Every frame on a checkerboard with its name and size; false when the PNG
// cannot be written.
bool writeContactSheet(const PackagedSet::Sheet& sheet, const std::string& path);

}  // namespace baker
