#pragma once
// Pictures of the baked asset set for people to look at: a contact sheet per
// sprite sheet and one picture per screen and dialog, composed from the baked
// files at the positions of the position table, the way the screens place them.
#include <string>

namespace baker {

// Reads the asset set in assetDir and writes "sheet_<name>.png" and
// "screen_<name>.png" into outDir. False when the set cannot be read or a
// picture cannot be written.
bool writePreview(const std::string& assetDir, const std::string& outDir);

}  // namespace baker
