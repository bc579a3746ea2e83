#pragma once
// The frame lists of sprite sheets as packers write them: a property list
// with "frames" (frame name -> entry) and "metadata" ("format",
// "textureFileName", "size", ...). Entries of each format:
//
//   0  "x", "y", "width", "height" (numbers), "offsetX", "offsetY",
//      "originalWidth", "originalHeight"
//   1  "frame" {{x,y},{w,h}}, "offset" {x,y}, "sourceSize" {w,h}
//   2  as 1, plus "rotated" (bool) and "sourceColorRect" {{x,y},{w,h}}
//   3  "textureRect" {{x,y},{w,h}}, "textureRotated", "spriteOffset",
//      "spriteSourceSize", "spriteSize" {w,h}, "aliases" (array of names)
//
// Rectangle: the trimmed image in texture pixels from the texture's top-left
// corner; w and h are its size as shown. Rotated: stored turned 90 degrees
// clockwise, covering h columns and w rows from (x, y). Offset: centre of the
// trimmed image minus centre of the original, in pixels, y up; when absent,
// "sourceColorRect" (the trimmed image inside the original, from its top-left
// corner) gives it. Source size: the untrimmed original. Each entry is read
// by the keys it has, so a sheet without "format" reads too; numbers may be
// decimals. Missing offset, rotation and source size default to {0,0}, false
// and the trimmed size.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

namespace eng {

struct SheetFrameInfo {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;  // other names of the same frame
};

// metadata/textureFileName ("" when the sheet names none).
std::string sheetTextureFileName(const Dictionary& sheet);

// The sheet's frames, checked against the texture's size. False, with the
// reason, when the sheet has no frames or declares a format other than 0-3;
// an entry that is damaged or reaches outside the texture is left out and
// its name added to skipped.
bool readSheetFrames(const Dictionary& sheet, Size textureSize, std::vector<SheetFrameInfo>& frames,
                     std::vector<std::string>& skipped, std::string* error = nullptr);

}  // namespace eng
