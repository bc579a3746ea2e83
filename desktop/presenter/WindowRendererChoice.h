#pragma once
// Which SDL renderer draws the window. A GPU renderer where the display
// draws GL in hardware; SDL's own software renderer where its GL would only
// be emulated (Xvfb, a remote X server, a machine without a GPU driver):
// there Mesa's software GL draws the same frames at the cost of about 60 MB
// of JIT-compiler code and a thread per core, while SDL's software renderer
// draws them into the window's shared-memory image directly, exactly as the
// screenshots are drawn.
#include <SDL.h>

#include <string>

namespace desktop {

enum class WindowRendererMode {
    Auto,      // as the display draws GL (the default)
    Gpu,       // SDL's accelerated renderers, software GL included
    Software,  // SDL's software renderer, no GL at all
};

// "auto", "gpu" or "software"; false for anything else.
bool parseWindowRendererMode(const std::string& text, WindowRendererMode& out);

// Whether the window's display draws GL in hardware. On X11: the server
// offers direct rendering (DRI3, DRI2, or NVIDIA's own GLX). On other video
// drivers (Wayland, KMS …) true: those draw through the GPU or not at all.
bool displayDrawsGlInHardware(SDL_Window* window);

// The renderer mode resolves to for this window: Gpu or Software. An
// SDL_RENDER_DRIVER set in the environment is the user's choice and decides
// Auto ("software" there: Software, any other driver: Gpu).
WindowRendererMode resolveWindowRendererMode(WindowRendererMode mode, SDL_Window* window);

// Makes the window's renderer as mode says (resolved first); a GPU renderer
// that cannot be made falls back to the software one. Null with SDL's error
// when none can. why tells what decided ("asked for", "no GL in hardware on
// this display", …).
SDL_Renderer* createWindowRenderer(SDL_Window* window, WindowRendererMode mode, std::string& why);

}  // namespace desktop
