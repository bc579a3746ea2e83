#pragma once
// A drawing backend's copies of engine textures, kept in each Texture2D's
// backend slot: one copy per owner (an SDL renderer, a GL context), each
// remembering the texture generation it was made from, so the window's and an
// offscreen renderer can both hold one. A copy dies with its texture, or with
// its owner when dropCopiesOf (or, for a lost GL context, forgetCopiesOf) is
// called first. Main thread only: the thread whose context the copies live in.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace eng {
class Texture2D;
}

namespace render {

// A backend's texture: an SDL_Texture* or a GL texture name; 0 is none.
using BackendTexture = uintptr_t;
// Makes a new copy of tex, or 0 when the backend refuses.
using TextureUpload = std::function<BackendTexture(eng::Texture2D& tex)>;
// Frees one copy (with the owner's context current).
using TextureDestroy = void (*)(BackendTexture texture);

// owner's copy of tex; made (or remade, when tex's pixels changed since) with
// upload. 0 when upload fails (it is tried again next time).
BackendTexture copyFor(eng::Texture2D& tex, const void* owner, TextureDestroy destroy,
                       const TextureUpload& upload);

// Destroys every copy made for owner; call before the owner goes.
void dropCopiesOf(const void* owner);
// Forgets owner's copies without destroying them: their context is gone
// (a phone's GL context lost with its surface), and so are they.
void forgetCopiesOf(const void* owner);

// Copies alive for all owners (tests).
size_t liveCopies();

}  // namespace render
