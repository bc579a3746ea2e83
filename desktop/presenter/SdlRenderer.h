#pragma once
// The engine's Renderer over an SDL_Renderer: quads become SDL_RenderGeometry
// triangles, batched while the texture stays the same. The design area is
// stretched over the whole output (exact fit: each axis on its own).
//
// Textures are uploaded on first use and kept in the Texture2D's backend
// slot, one copy per SDL renderer, re-uploaded when the texture's pixels
// change. A renderer that can blend premultiplied colours (GPU backends)
// draws that way; SDL's software renderer only knows straight alpha, so
// there the pixels are un-premultiplied on upload. Both give the same picture.
//
// On SDL's software renderer, whose triangles are slow (and whose reading of
// texture coordinates can drop a row), textured quads that are rectangles
// are drawn as exact copies: upright or turned on screen, their image upright
// or turned in the texture (sheets store frames turned), flipped or not.
// Fills and sheared quads go through triangles.
// Main thread only; destroy it before its SDL_Renderer.
#include <SDL.h>

#include <vector>

#include "engine/Renderer.h"
#include "render/OutputMapping.h"

namespace desktop {

class SdlRenderer : public eng::Renderer {
public:
    // renderer: not owned. present: endFrame shows the frame (a window);
    // otherwise it only flushes the drawing (an offscreen surface).
    SdlRenderer(SDL_Renderer* renderer, bool present);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(eng::Size designSize) override;
    void drawTexturedQuad(eng::Texture2D* tex, const eng::DrawQuad& quad) override;
    void drawSolidQuad(const eng::DrawQuad& quad) override;
    void endFrame() override;

    // Colour the frame is cleared to before drawing (opaque).
    void setClearColor(SDL_Color color) { clear_ = color; }
    bool blendsPremultiplied() const { return premultiplied_; }
    // Quads drawn in the last frame (tests, statistics).
    size_t quadsLastFrame() const { return quadsLastFrame_; }

private:
    SDL_Texture* textureFor(eng::Texture2D* tex);
    void addQuad(SDL_Texture* texture, const eng::DrawQuad& quad, float texW, float texH, bool premultiply);
    void flush();
    // Software renderer: draws a textured quad as one copy. False when it is
    // a fill or no rectangle of the kind a copy can draw.
    bool drawAsCopy(SDL_Texture* texture, const eng::DrawQuad& quad, SDL_Color color);

    SDL_Renderer* renderer_;
    bool present_;
    bool premultiplied_ = false;
    bool software_ = false;
    // Software renderer: the design area is stretched (a resized window), so
    // copies are filtered; 1:1 frames (the screenshots) copy texels exactly.
    bool smoothCopies_ = false;
    SDL_BlendMode textureBlend_ = SDL_BLENDMODE_BLEND;
    SDL_Color clear_{0, 0, 0, 255};
    render::OutputMapping mapping_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;
    bool batchOpen_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    size_t quads_ = 0, quadsLastFrame_ = 0;
};

}  // namespace desktop
