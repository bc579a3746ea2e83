/*
 * Adapts the shared store of texture copies to SDL by casting between SDL_Texture pointers and the
 * store's own handle type.
 */
#include "desktop/presenter/SdlTextureSlots.h"

#include "render/TextureCopies.h"

namespace desktop {

namespace {

void destroySdlTexture(render::BackendTexture texture) {
    SDL_DestroyTexture(reinterpret_cast<SDL_Texture*>(texture));
}

}  // namespace

SDL_Texture* sdlTextureFor(eng::Texture2D& tex, SDL_Renderer* renderer, const TextureUpload& upload) {
    // The renderer pointer identifies whose copy this is; dropSdlTexturesOf must get the same
    // pointer to find it.
    render::BackendTexture copy = render::copyFor(
        tex, renderer, destroySdlTexture,
        [&upload](eng::Texture2D& t) { return reinterpret_cast<render::BackendTexture>(upload(t)); });
    return reinterpret_cast<SDL_Texture*>(copy);
}

void dropSdlTexturesOf(SDL_Renderer* renderer) {
    render::dropCopiesOf(renderer);
}

size_t liveSdlTextureCopies() {
    return render::liveCopies();
}

}  // namespace desktop
