#pragma once
// Pictures of the baked asset set for people to look at: a contact sheet per
// sprite sheet. The screens and dialogs are pictured by the game itself
// (the desktop program's scripts).
#include <string>

namespace baker {

// Reads the asset set in assetDir and writes "sheet_<name>.png" into outDir.
// False when the set cannot be read or a picture cannot be written.
bool writePreview(const std::string& assetDir, const std::string& outDir);

}  // namespace baker
