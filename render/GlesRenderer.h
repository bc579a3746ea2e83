#pragma once
// The engine's Renderer over OpenGL ES 2, as a phone draws: quads become
// triangles of one shader, batched while the texture stays the same, into
// the framebuffer current on the calling thread (a phone's surface, or an
// offscreen EGL surface in tests). The design area is stretched over the
// whole output (exact fit). Colours blend premultiplied; textures are
// uploaded on first use, one copy per renderer, and re-uploaded when their
// pixels change. Solid quads draw with a one-texel white texture.
//
// Build it, draw with it and destroy it with its GL context current (the
// drawing thread). When the context is lost with its surface, abandon() it
// first: its GL objects went with the context.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/Renderer.h"
#include "render/OutputMapping.h"

namespace render {

class GlesRenderer : public eng::Renderer {
public:
    // Compiles its shader in the current context; ok() tells whether it could.
    GlesRenderer();
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    bool ok() const { return program_ != 0; }
    // The framebuffer's size in pixels; the viewport covers all of it.
    void setOutputSize(int width, int height);
    int outputWidth() const { return width_; }
    int outputHeight() const { return height_; }
    // Colour the frame is cleared to before drawing (opaque).
    void setClearColor(eng::Color4B color) { clear_ = color; }
    // True when the current context still holds this renderer's objects (the
    // same context, or one sharing its objects); false after the context was
    // lost and a new one made, which knows none of them.
    bool holdsItsObjects() const;
    // The context is gone: forget every GL object (texture copies included)
    // without deleting it. Nothing is drawn afterwards.
    void abandon();

    void beginFrame(eng::Size designSize) override;
    void drawTexturedQuad(eng::Texture2D* tex, const eng::DrawQuad& quad) override;
    void drawSolidQuad(const eng::DrawQuad& quad) override;
    void endFrame() override;

    // Textures wider or taller than this are not drawn (logged once each):
    // GL's own limit, or a smaller one (tests: a phone's 2048).
    int maxTextureSize() const { return maxTextureSize_; }
    void limitTextureSize(int pixels) { maxTextureSize_ = std::min(maxTextureSize_, pixels); }

    // Quads drawn in the last frame (tests, statistics).
    size_t quadsLastFrame() const { return quadsLastFrame_; }

private:
    struct Vertex {
        float x, y;  // output pixels, y down
        float u, v;  // 0..1 across the texture
        uint8_t r, g, b, a;
    };

    GLuint textureFor(eng::Texture2D* tex);
    void addQuad(GLuint texture, const eng::DrawQuad& quad, float texW, float texH);
    void flush();

    GLuint program_ = 0;
    GLint outputUniform_ = -1, samplerUniform_ = -1;
    GLint positionAttr_ = -1, texCoordAttr_ = -1, colorAttr_ = -1;
    GLuint white_ = 0;
    int width_ = 1, height_ = 1;
    int maxTextureSize_ = 0;
    std::set<std::string> refused_;  // names of the textures too large to draw
    eng::Color4B clear_{0, 0, 0, 255};
    OutputMapping mapping_;
    GLuint batchTexture_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<GLushort> indices_;
    size_t quads_ = 0, quadsLastFrame_ = 0;
    bool frameOpen_ = false;
};

}  // namespace render
