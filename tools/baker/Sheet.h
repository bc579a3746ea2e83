#pragma once
// Packs named images into one texture and writes the sheet: "<name>.plist"
// (frames and metadata) and "<name>.pvr.ccz" (premultiplied RGBA, our
// container of engine/PvrCcz.h).
//
// Plist layout: a top dict with "frames" (frame name -> dict with "frame"
// "{{x,y},{w,h}}", "offset" "{0,0}", "rotated" false, "sourceSize" "{w,h}")
// and "metadata" (dict with "format" 2, "size" "{w,h}" and
// "textureFileName"). Frames are never rotated or trimmed.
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
