#pragma once
// Where design points land in a backend's output: the design area stretched
// over the whole output, each axis on its own (exact fit), in output pixels
// with the origin top left and y down. Every renderer maps its quads this way.
#include "engine/Geometry.h"

namespace render {

struct OutputMapping {
    float scaleX = 1, scaleY = 1, designHeight = 0;

    // An output of width x height pixels showing design.
    static OutputMapping exactFit(eng::Size design, int width, int height) {
        OutputMapping m;
        m.scaleX = design.width > 0 ? float(width) / design.width : 1.0f;
        m.scaleY = design.height > 0 ? float(height) / design.height : 1.0f;
        m.designHeight = design.height;
        return m;
    }
    eng::Vec2 toOutput(eng::Vec2 p) const { return eng::Vec2(p.x * scaleX, (designHeight - p.y) * scaleY); }
};

// A quad's corners (bottom-left, bottom-right, top-left, top-right) as two
// triangles.
constexpr int kQuadIndices[6] = {0, 1, 2, 1, 3, 2};

}  // namespace render
