#pragma once
// Bitmap fonts in the BMFont text format: "<name>.fnt" plus one page
// "<name>.png". Glyphs are white-to-silver with a dark outline and shadow so
// that a label's colour tints them.
#include <string>

namespace baker {

// Printable ASCII (32-126) at the given pixel size; letters picks the wider
// face for text fonts, digit fonts use the condensed one. False on a write
// failure.
bool bakeBitmapFont(const std::string& dir, const std::string& name, double size, bool letters);

}  // namespace baker
