#pragma once
// The window: portrait 480 x 800 by default (smaller, in proportion, on a
// screen less than 800 pixels high), resizable, the design area
// stretched over it (exact fit), drawn every frame with SDL's renderer (vsync
// where available, the frame interval kept otherwise), input through
// SdlInput. A script, when given, runs at the window's pace; its "quit"
// closes the window the way the close button does.
#include <SDL.h>

#include <memory>
#include <string>

#include "desktop/presenter/SdlRenderer.h"
#include "desktop/presenter/WindowRendererChoice.h"

namespace desktop {

class Host;
class ScriptRunner;

class WindowLoop {
public:
    explicit WindowLoop(Host& host) : host_(host) {}
    ~WindowLoop();
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;

    // Opens the window. False, with the reason, when there is no display.
    bool open(WindowRendererMode renderer, std::string& error);
    // Runs until the window closes or the program ends (0), or the script
    // fails (2, the reason on stderr). script may be null.
    int run(ScriptRunner* script);

private:
    Host& host_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> presenter_;
};

}  // namespace desktop
