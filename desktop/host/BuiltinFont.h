#pragma once
// A small bitmap font made in code (5 x 7 pixel capitals, digits and a few
// signs, drawn at twice the size, white so labels tint it), for the
// presenter's tests and benchmarks, which must not depend on baked assets.
// Lower-case letters show as capitals.
#include <string>

namespace desktop {

// Writes "builtin_font.fnt" and its page "builtin_font.png" into dir (which
// must exist) and returns the .fnt's full path, or "" when writing failed.
std::string writeBuiltinFont(const std::string& dir);

}  // namespace desktop
