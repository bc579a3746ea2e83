#include "desktop/presenter/WindowRendererChoice.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>

namespace desktop {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib's XQueryExtension, found in the libX11 SDL has loaded: the program
// does not link X11 itself, so it also runs where SDL has no X11 at all.
using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);

QueryExtension xQueryExtension() {
    if (void* f = dlsym(RTLD_DEFAULT, "XQueryExtension")) return reinterpret_cast<QueryExtension>(f);
    void* lib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!lib) return nullptr;
    void* f = dlsym(lib, "XQueryExtension");
    dlclose(lib);  // SDL holds it loaded
    return reinterpret_cast<QueryExtension>(f);
}

bool xServerDrawsGlInHardware(Display* display) {
    QueryExtension query = xQueryExtension();
    if (!display || !query) return true;  // cannot tell: as SDL would
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query(display, name, &opcode, &event, &error)) return true;
    }
    return false;
}
#endif

// The renderer SDL_RENDER_DRIVER of the environment names, or null.
const char* driverOfTheEnvironment() {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    return driver && *driver ? driver : nullptr;
}

SDL_Renderer* softwareRenderer(SDL_Window* window) {
    // SDL would otherwise present the software renderer's frames through a
    // GL texture, loading the very GL this avoids. An SDL_FRAMEBUFFER_ACCELERATION
    // of the environment still wins over this hint.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool parseWindowRendererMode(const std::string& text, WindowRendererMode& out) {
    if (text == "auto") {
        out = WindowRendererMode::Auto;
    } else if (text == "gpu") {
        out = WindowRendererMode::Gpu;
    } else if (text == "software") {
        out = WindowRendererMode::Software;
    } else {
        return false;
    }
    return true;
}

bool displayDrawsGlInHardware(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return xServerDrawsGlInHardware(info.info.x11.display);
#endif
    return true;
}

WindowRendererMode resolveWindowRendererMode(WindowRendererMode mode, SDL_Window* window) {
    if (mode != WindowRendererMode::Auto) return mode;
    if (const char* driver = driverOfTheEnvironment()) {
        return SDL_strcasecmp(driver, "software") == 0 ? WindowRendererMode::Software
                                                       : WindowRendererMode::Gpu;
    }
    return displayDrawsGlInHardware(window) ? WindowRendererMode::Gpu : WindowRendererMode::Software;
}

SDL_Renderer* createWindowRenderer(SDL_Window* window, WindowRendererMode mode, std::string& why) {
    const WindowRendererMode resolved = resolveWindowRendererMode(mode, window);
    const bool software = resolved == WindowRendererMode::Software;
    if (mode != WindowRendererMode::Auto) {
        why = "asked for";
    } else if (driverOfTheEnvironment()) {
        why = "SDL_RENDER_DRIVER";
    } else {
        why = software ? "this display draws GL in software only" : "this display draws GL in hardware";
    }
    if (software) return softwareRenderer(window);
    if (SDL_Renderer* gpu =
            SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {
        return gpu;
    }
    why = std::string("no GPU renderer: ") + SDL_GetError();
    return softwareRenderer(window);
}

}  // namespace desktop
