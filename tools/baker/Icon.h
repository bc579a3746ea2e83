#pragma once
// The program's icon for desktop menus: a red slot tile with a seven in a
// reel window, drawn from paths (no font) at every size it is installed at.
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace baker {

// The pixel sizes of the hicolor theme's "apps" folders the icon goes to.
const std::vector<int>& iconSizes();

// The icon at size x size pixels; below 32 pixels without the lamps, so the
// seven stays readable.
std::unique_ptr<Canvas> drawIcon(int size);

// Writes dir/hicolor/NxN/apps/<name>.png for every size. False (with a line
// on stderr) when a folder or file cannot be written.
bool writeIcons(const std::string& dir, const std::string& name);

}  // namespace baker
