#pragma once
// An image file's bytes to RGBA pixels, whatever the file is: PNG, PVR
// (PvrImage.h), or PVR inside a CCZ or gzip wrapper (CompressedFile.h),
// told apart by their first bytes, not by the name. ".pvr.ccz" sheets
// exported by the usual packers load this way.
#include <string>

#include "engine/RgbaImage.h"

namespace eng {

// pvrPremultipliedByDefault: whether PVR images whose header does not say
// carry premultiplied alpha (Texture2D::setPvrImagesHavePremultipliedAlpha).
// False, with the reason, for anything that is no readable image of these
// kinds; out is untouched then.
bool decodeImageFile(const std::string& bytes, RgbaImage& out, bool pvrPremultipliedByDefault,
                     std::string* error = nullptr);

}  // namespace eng
