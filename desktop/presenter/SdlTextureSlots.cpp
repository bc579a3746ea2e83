#include "desktop/presenter/SdlTextureSlots.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Texture2D.h"

namespace desktop {

namespace {

struct Copy {
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    uint64_t generation;
};

// What a Texture2D's backend slot points at.
struct Slot {
    std::vector<Copy> copies;
};

// Never destroyed: textures held by other static objects release their
// slots during static destruction, after this function's statics would go.
std::set<Slot*>& slots() {
    static auto* all = new std::set<Slot*>;
    return *all;
}

void releaseSlot(void* handle) {
    auto* slot = static_cast<Slot*>(handle);
    for (Copy& c : slot->copies) SDL_DestroyTexture(c.texture);
    slots().erase(slot);
    delete slot;
}

Slot* slotOf(eng::Texture2D& tex) {
    if (auto* slot = static_cast<Slot*>(tex.getBackendHandle())) {
        if (slots().count(slot)) return slot;
    }
    // Empty, or somebody else's handle: ours replaces it (its release runs).
    auto* slot = new Slot;
    slots().insert(slot);
    tex.setBackendHandle(slot, tex.getGeneration(), releaseSlot);
    return slot;
}

}  // namespace

SDL_Texture* sdlTextureFor(eng::Texture2D& tex, SDL_Renderer* renderer, const TextureUpload& upload) {
    Slot* slot = slotOf(tex);
    auto it = std::find_if(slot->copies.begin(), slot->copies.end(),
                           [renderer](const Copy& c) { return c.renderer == renderer; });
    if (it != slot->copies.end()) {
        if (it->generation == tex.getGeneration()) return it->texture;
        SDL_DestroyTexture(it->texture);
        slot->copies.erase(it);
    }
    SDL_Texture* made = upload(tex);
    if (!made) return nullptr;
    slot->copies.push_back({renderer, made, tex.getGeneration()});
    return made;
}

void dropSdlTexturesOf(SDL_Renderer* renderer) {
    for (Slot* slot : slots()) {
        auto& copies = slot->copies;
        for (Copy& c : copies) {
            if (c.renderer == renderer) SDL_DestroyTexture(c.texture);
        }
        copies.erase(std::remove_if(copies.begin(), copies.end(),
                                    [renderer](const Copy& c) { return c.renderer == renderer; }),
                     copies.end());
    }
}

size_t liveSdlTextureCopies() {
    size_t n = 0;
    for (Slot* slot : slots()) n += slot->copies.size();
    return n;
}

}  // namespace desktop
