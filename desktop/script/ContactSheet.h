#pragma once
// One picture of many screenshots: each shrunk by a whole factor and laid in
// rows, in the order given, on a dark background.
#include <string>
#include <vector>

namespace desktop {

// Writes the sheet of the PNG files to out. "" on success, otherwise the
// reason (an unreadable picture, no pictures, an unwritable file).
std::string writeContactSheet(const std::vector<std::string>& pngFiles, const std::string& out,
                              int shrink = 4, int perRow = 6);

}  // namespace desktop
