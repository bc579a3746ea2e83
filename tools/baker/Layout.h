#pragma once
// The screen positions of gameitemposition.plist, read so that the drawn
// panels (windows, meter boxes, lamp rings) line up with where the screens
// put their sprites. Design coordinates: 480 x 800, origin bottom-left.
#include <map>
#include <string>

#include "rules/DesignSize.h"

namespace baker {

struct Point {
    double x = 0, y = 0;
};

class Layout {
public:
    // Reads the table; a missing or damaged file leaves it empty (one warning).
    bool load(const std::string& path);
    // The position, or (0, 0) with a warning when absent.
    Point at(const std::string& key) const;
    static constexpr double kWidth = rules::kDesignWidth, kHeight = rules::kDesignHeight;

private:
    std::map<std::string, Point> points_;
};

// Process-wide layout, loaded once by main before any drawing.
Layout& layout();

}  // namespace baker
