#include "desktop/presenter/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "desktop/presenter/SdlTextureSlots.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "render/OutputMapping.h"
#include "render/TexturePixels.h"

namespace desktop {

namespace {

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

bool canBlendPremultiplied(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return false;
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!probe) return false;
    bool ok = SDL_SetTextureBlendMode(probe, premultipliedBlend()) == 0;
    SDL_DestroyTexture(probe);
    return ok;
}

float snap(float v) {
    float r = std::round(v);
    return std::fabs(v - r) < 0.01f ? r : v;
}

// Marks a texture whose pixels are all opaque (its user data points here).
char kOpaque;

// RGBA bytes to the ARGB8888 words SDL's textures hold.
std::vector<uint32_t> argbWords(const std::vector<uint8_t>& rgba) {
    std::vector<uint32_t> out(rgba.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        out[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, bool present) : renderer_(renderer), present_(present) {
    SDL_assert(renderer && "SdlRenderer needs an SDL_Renderer");
    premultiplied_ = canBlendPremultiplied(renderer);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    textureBlend_ = premultiplied_ ? premultipliedBlend() : SDL_BLENDMODE_BLEND;
}

SdlRenderer::~SdlRenderer() {
    dropSdlTexturesOf(renderer_);
}

void SdlRenderer::beginFrame(eng::Size designSize) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    mapping_ = render::OutputMapping::exactFit(designSize, w, h);
    smoothCopies_ = software_ && (mapping_.scaleX != 1.0f || mapping_.scaleY != 1.0f);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, 255);
    SDL_RenderClear(renderer_);
    quads_ = 0;
}

SDL_Texture* SdlRenderer::textureFor(eng::Texture2D* tex) {
    return sdlTextureFor(*tex, renderer_, [this](eng::Texture2D& t) -> SDL_Texture* {
        int w = int(t.getPixelsWide()), h = int(t.getPixelsHigh());
        if (w <= 0 || h <= 0) return nullptr;
        SDL_Texture* made =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!made) {
            eng::log("DESKTOP: RENDER: texture \"%s\" (%dx%d) refused: %s", t.getName().c_str(), w, h,
                     SDL_GetError());
            return nullptr;
        }
        std::vector<uint8_t> rgba = render::rgbaPixels(t, premultiplied_);
        std::vector<uint32_t> pixels = argbWords(rgba);
        SDL_UpdateTexture(made, nullptr, pixels.data(), w * 4);
        // Opaque images need no blending at full opacity: a plain copy is much
        // cheaper on the software renderer.
        bool opaque = render::allOpaque(rgba);
        SDL_SetTextureUserData(made, opaque ? &kOpaque : nullptr);
        SDL_SetTextureBlendMode(made, textureBlend_);
        SDL_SetTextureScaleMode(made, software_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        return made;
    });
}

void SdlRenderer::drawTexturedQuad(eng::Texture2D* tex, const eng::DrawQuad& quad) {
    if (quad.color.a == 0) return;
    SDL_Texture* texture = textureFor(tex);
    if (!texture) return;
    addQuad(texture, quad, float(tex->getPixelsWide()), float(tex->getPixelsHigh()), premultiplied_);
}

void SdlRenderer::drawSolidQuad(const eng::DrawQuad& quad) {
    if (quad.color.a == 0) return;
    addQuad(nullptr, quad, 1, 1, false);
}

void SdlRenderer::addQuad(SDL_Texture* texture, const eng::DrawQuad& quad, float texW, float texH,
                          bool premultiply) {
    const eng::Color4B tint = render::vertexColor(quad.color, premultiply);
    SDL_Color color{tint.r, tint.g, tint.b, tint.a};
    if (software_ && drawAsCopy(texture, quad, color)) return;
    SDL_BlendMode blend = textureBlend_;
    if (texture && color.a == 255 && SDL_GetTextureUserData(texture) == &kOpaque) blend = SDL_BLENDMODE_NONE;
    if (batchOpen_ && (batchTexture_ != texture || batchBlend_ != blend)) flush();
    batchOpen_ = true;
    batchTexture_ = texture;
    batchBlend_ = blend;
    const int base = int(vertices_.size());
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v;
        const eng::Vec2 p = mapping_.toOutput(quad.corners[i]);
        v.position.x = p.x;
        v.position.y = p.y;
        if (software_) {
            // Rounding errors of the transforms would turn 1:1 copies into
            // (much slower) scaled ones.
            v.position.x = snap(v.position.x);
            v.position.y = snap(v.position.y);
        }
        v.color = color;
        v.tex_coord.x = texture ? quad.texels[i].x / texW : 0;
        v.tex_coord.y = texture ? quad.texels[i].y / texH : 0;
        vertices_.push_back(v);
    }
    for (int i : render::kQuadIndices) indices_.push_back(base + i);
    ++quads_;
}

bool SdlRenderer::drawAsCopy(SDL_Texture* texture, const eng::DrawQuad& quad, SDL_Color color) {
    // Corners in output pixels (y down): bottom-left, bottom-right, top-left, top-right.
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) {
        const eng::Vec2 out = mapping_.toOutput(quad.corners[i]);
        p[i].x = snap(out.x);
        p[i].y = snap(out.y);
    }
    const float ux = p[1].x - p[0].x, uy = p[1].y - p[0].y;  // along the bottom edge
    const float vx = p[2].x - p[0].x, vy = p[2].y - p[0].y;  // up the left edge
    const float w = std::sqrt(ux * ux + uy * uy), h = std::sqrt(vx * vx + vy * vy);
    if (w < 0.5f || h < 0.5f) return true;  // nothing to see
    const float tolerance = 0.01f * (w + h);
    if (std::fabs(ux * vx + uy * vy) > tolerance * (w + h) ||
        std::fabs(p[0].x + ux + vx - p[3].x) > tolerance ||
        std::fabs(p[0].y + uy + vy - p[3].y) > tolerance) {
        return false;  // sheared
    }
    if (!texture) return false;
    const eng::Vec2* t = quad.texels;
    // The image may sit upright in its texture, or turned (sheets store
    // frames turned 90 degrees): texels run along one texture axis per edge.
    const float tux = t[1].x - t[0].x, tuy = t[1].y - t[0].y;  // along the bottom edge
    const float tvx = t[2].x - t[0].x, tvy = t[2].y - t[0].y;  // up the left edge
    const bool upright = tuy == 0 && tvx == 0 && t[3].x == t[1].x && t[3].y == t[2].y && tux != 0 && tvy != 0;
    const bool sideways =
        tux == 0 && tvy == 0 && t[3].x == t[2].x && t[3].y == t[1].y && tuy != 0 && tvx != 0;
    if (!upright && !sideways) return false;
    // Where one texel step along the texture's x and y axes goes on screen.
    float cxx, cxy, cyx, cyy;
    if (upright) {
        cxx = ux / tux, cxy = uy / tux, cyx = vx / tvy, cyy = vy / tvy;
    } else {
        cxx = vx / tvx, cxy = vy / tvx, cyx = ux / tuy, cyy = uy / tuy;
    }
    // One copy, turned and flipped as the quad says: the texture's x axis
    // gives the angle (SDL turns clockwise, y down), a mirrored y axis a
    // flip. Exact texel rectangles: SDL's own reading of triangles rounds
    // texture coordinates down and can drop a row of a frame.
    double angle = std::atan2(double(cxy), double(cxx)) * 180.0 / M_PI;
    if (std::fabs(angle - 90 * std::round(angle / 90)) < 1e-3) angle = 90 * std::round(angle / 90);
    int flip = cxx * cyy - cxy * cyx < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    if (std::fabs(angle) == 180) {
        angle = 0;  // half a turn is both flips
        flip ^= SDL_FLIP_VERTICAL | SDL_FLIP_HORIZONTAL;
    }
    const SDL_Rect src{int(std::lround(std::min({t[0].x, t[1].x, t[2].x}))),
                       int(std::lround(std::min({t[0].y, t[1].y, t[2].y}))),
                       int(std::lround(std::fabs(upright ? tux : tvx))),
                       int(std::lround(std::fabs(upright ? tvy : tuy)))};
    if (src.w <= 0 || src.h <= 0) return true;
    const float dw = float(src.w) * std::sqrt(cxx * cxx + cxy * cxy);
    const float dh = float(src.h) * std::sqrt(cyx * cyx + cyy * cyy);
    const float cx = (p[0].x + p[3].x) / 2, cy = (p[0].y + p[3].y) / 2;
    const SDL_FRect dst{cx - dw / 2, cy - dh / 2, dw, dh};
    flush();  // what came before is drawn first
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    // A turned copy has clear corners to blend, even of an opaque image,
    // unless it is turned by a multiple of a right angle.
    const bool square = std::remainder(angle, 90.0) == 0;
    const bool opaque = square && color.a == 255 && SDL_GetTextureUserData(texture) == &kOpaque;
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : textureBlend_);
    SDL_SetTextureScaleMode(texture, smoothCopies_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else if (std::fabs(angle) == 90) {
        // A quarter turn about the copy's top-left corner, so that the turned
        // image starts on the same whole pixel an upright one would: about
        // its centre, a box of an odd and an even side would land half a
        // pixel off.
        const float left = std::floor(cx - dh / 2), top = std::floor(cy - dw / 2);
        const SDL_FRect at{angle < 0 ? left : left + dh, angle < 0 ? top + dw : top, dw, dh};
        const SDL_FPoint corner{0, 0};
        SDL_RenderCopyExF(renderer_, texture, &src, &at, angle, &corner, SDL_RendererFlip(flip));
    } else {
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
    }
    ++quads_;
    return true;
}

void SdlRenderer::flush() {
    if (!vertices_.empty()) {
        if (batchTexture_) SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
    batchOpen_ = false;
    batchTexture_ = nullptr;
}

void SdlRenderer::endFrame() {
    flush();
    quadsLastFrame_ = quads_;
    if (present_) {
        SDL_RenderPresent(renderer_);
    } else {
        SDL_RenderFlush(renderer_);
    }
}

}  // namespace desktop
