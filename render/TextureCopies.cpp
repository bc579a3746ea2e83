/*
 * Keeps one uploaded copy of an engine texture per owner in the texture's backend slot, plus a set
 * of the live slots. copyFor finds or makes the slot, returns the owner's copy while its
 * generation matches and uploads anew otherwise. releaseSlot frees the copies when the texture
 * lets go of its handle, while dropCopiesOf and forgetCopiesOf walk the set to remove one owner's
 * copies, destroying them or not.
 */
#include "render/TextureCopies.h"

#include <algorithm>
#include <set>
#include <vector>

#include "engine/Texture2D.h"

namespace render {

namespace {

struct Copy {
    const void* owner;
    BackendTexture texture;
    TextureDestroy destroy;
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
    for (Copy& c : slot->copies) c.destroy(c.texture);
    // Taken out of the set before the delete, so no later walk meets a freed slot.
    slots().erase(slot);
    delete slot;
}

Slot* slotOf(eng::Texture2D& tex) {
    if (auto* slot = static_cast<Slot*>(tex.getBackendHandle())) {
        // The cast proves nothing about a handle set by other code; only an address found in the
        // set counts as a Slot.
        if (slots().count(slot)) return slot;
    }
    // Empty, or somebody else's handle: ours replaces it (its release runs).
    auto* slot = new Slot;
    slots().insert(slot);
    tex.setBackendHandle(slot, tex.getGeneration(), releaseSlot);
    return slot;
}

void removeCopiesOf(const void* owner, bool destroy) {
    for (Slot* slot : slots()) {
        auto& copies = slot->copies;
        // Moves the owner's copies to the tail, so one range can be destroyed and then erased.
        auto gone = std::stable_partition(copies.begin(), copies.end(),
                                          [owner](const Copy& c) { return c.owner != owner; });
        if (destroy) {
            for (auto it = gone; it != copies.end(); ++it) it->destroy(it->texture);
        }
        copies.erase(gone, copies.end());
    }
}

}  // namespace

BackendTexture copyFor(eng::Texture2D& tex, const void* owner, TextureDestroy destroy,
                       const TextureUpload& upload) {
    Slot* slot = slotOf(tex);
    auto it = std::find_if(slot->copies.begin(), slot->copies.end(),
                           [owner](const Copy& c) { return c.owner == owner; });
    if (it != slot->copies.end()) {
        if (it->generation == tex.getGeneration()) return it->texture;
        // The stale copy goes before the upload, so a failed upload leaves no entry holding a
        // destroyed texture.
        it->destroy(it->texture);
        slot->copies.erase(it);
    }
    BackendTexture made = upload(tex);
    if (!made) return 0;
    slot->copies.push_back({owner, made, destroy, tex.getGeneration()});
    return made;
}

void dropCopiesOf(const void* owner) {
    removeCopiesOf(owner, true);
}

void forgetCopiesOf(const void* owner) {
    removeCopiesOf(owner, false);
}

size_t liveCopies() {
    size_t n = 0;
    for (Slot* slot : slots()) n += slot->copies.size();
    return n;
}

}  // namespace render
