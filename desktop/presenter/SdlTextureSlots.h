#pragma once
// The SDL copies of engine textures: one per SDL renderer (the window's and
// the offscreen one for screenshots can both hold one), kept with the
// renderers' shared texture copies (render/TextureCopies.h). A copy dies with
// its texture, or with its renderer when dropSdlTexturesOf is called first.
// Main thread only.
#include <SDL.h>

#include <cstddef>
#include <functional>

namespace eng {
class Texture2D;
}

namespace desktop {

// Makes a new SDL texture of tex for renderer, or null when SDL refuses.
using TextureUpload = std::function<SDL_Texture*(eng::Texture2D& tex)>;

// The copy of tex for renderer; made (or remade, when tex's pixels changed
// since) with upload. Null when upload fails (it is tried again next time).
SDL_Texture* sdlTextureFor(eng::Texture2D& tex, SDL_Renderer* renderer, const TextureUpload& upload);

// Destroys every copy made for renderer; call before destroying it.
void dropSdlTexturesOf(SDL_Renderer* renderer);

// Copies alive for all renderers (tests).
size_t liveSdlTextureCopies();

}  // namespace desktop
