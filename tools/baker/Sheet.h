#pragma once
// Packs named images into one texture and writes the sheet as packers do:
// "<name>.plist" (frame list format 2) and "<name>.pvr.ccz" (CCZ around a
// current-version PVR, premultiplied, flag set, in the smallest format that
// keeps the texture looking the same: TextureFormat.h; engine/PvrImage.h and
// engine/CompressedFile.h).
//
// Each image is trimmed to its visible pixels and a clear pixel around them
// ("frame" the trimmed box in the texture, "offset" its centre against the
// original's, y up, "sourceColorRect" the box inside the original,
// "sourceSize" the original), and stored turned ("rotated" true, 90 degrees
// clockwise) where that gives a smaller texture no larger on disk. 2 clear
// pixels separate frames. No texture is larger than 2048 pixels on a side
// (what many phones' GPUs take); frames that do not fit are an error.
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"

namespace baker {

struct SheetFrame {
    std::string name;  // frame name, e.g. "play1_btn_spin_normal.png"
    std::unique_ptr<Canvas> image;
};

// Writes dir/<sheet>.plist and dir/<sheet>.pvr.ccz. False (with a message on
// stderr) when a file cannot be written.
bool writeSheet(const std::string& dir, const std::string& sheet, std::vector<SheetFrame>& frames);

// Escapes &, <, > and quotes for XML text.
std::string xmlEscape(const std::string& s);

}  // namespace baker
