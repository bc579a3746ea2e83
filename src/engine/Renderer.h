#pragma once
// What a drawing backend offers the node tree. The director walks the running
// scene each frame when a renderer is attached; every node draws itself with
// these calls, in design coordinates (origin bottom left). The desktop
// presenter implements it with SDL; tests may record the calls.
#include "engine/Geometry.h"

namespace eng {

class Texture2D;

// One textured or plain quad: corners in design space, bottom-left,
// bottom-right, top-left, top-right; texture coordinates in texels of the
// texture (origin top left of the image, y down).
struct DrawQuad {
    Vec2 corners[4];
    Vec2 texels[4];
    Color4B color;  // tint (rgb) and opacity (a), multiplied with the texture
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // designSize: the design resolution the frame is laid out in.
    virtual void beginFrame(Size designSize) = 0;
    // tex is never null.
    virtual void drawTexturedQuad(Texture2D* tex, const DrawQuad& quad) = 0;
    // Solid colour fill of the quad's corners (texels ignored).
    virtual void drawSolidQuad(const DrawQuad& quad) = 0;
    virtual void endFrame() = 0;
};

}  // namespace eng
