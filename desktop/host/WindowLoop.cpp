/*
 * Opens the SDL window and runs the program in it at the director's interval, with or without a
 * script. Each pass handles pending events, checks for a quit, lets the script act, waits out the
 * interval and steps the host. open() must succeed before run(), which uses the presenter it made.
 * The director and the view factory hold bare pointers to objects owned here, so the destructor
 * clears both before freeing anything.
 */
#include "desktop/host/WindowLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "desktop/host/Host.h"
#include "desktop/presenter/SdlInput.h"
#include "desktop/presenter/SdlRenderer.h"
#include "desktop/script/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace desktop {

// Also has to work after an open() that failed halfway, hence the null checks. The renderer goes
// before the window it draws into.
WindowLoop::~WindowLoop() {
    eng::Director::instance().setRenderer(nullptr);
    eng::Application::setViewFactory(nullptr);
    presenter_.reset();  // its texture copies go before the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowLoop::open(WindowRendererMode renderer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    // SDL falls back to a driver that draws nowhere when no display answers;
    // that counts as no display unless asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset or empty, landing on "dummy" or "offscreen" is an error; a
    // non-empty value lets them pass.
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && *asked)) {
        error = std::string("only SDL's \"") + driver + "\" video driver is available";
        return false;
    }
    int w = int(Host::kDesignWidth), h = int(Host::kDesignHeight);
    // On a screen too low for the design size the window starts smaller, in
    // the same proportions, so that all of it shows.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.h < h) {
        // With 700 usable units and a taller design, h becomes 630 and w follows from the design's
        // ratio. The floor of 100 keeps a tiny screen from shrinking the window further.
        h = std::max(100, usable.h * 9 / 10);
        w = int(std::lround(double(h) * Host::kDesignWidth / Host::kDesignHeight));
    }
    window_ = SDL_CreateWindow("tovrana", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = SDL_GetError();
        return false;
    }
    std::string why;
    renderer_ = createWindowRenderer(window_, renderer, why);
    if (!renderer_) {
        error = SDL_GetError();
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        eng::log("DESKTOP: WINDOW: %dx%d, renderer %s (%s)%s", w, h, info.name, why.c_str(),
                 (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    }
    presenter_ = std::make_unique<SdlRenderer>(renderer_, true);
    int ww = 0, wh = 0;
    // Read back because the window manager may grant another size than the one asked for. These
    // are window units, which on a high-density screen differ from pixels.
    SDL_GetWindowSize(window_, &ww, &wh);
    eng::Director::instance().setWindowSize(eng::Size(float(ww), float(wh)));
    eng::Director::instance().setRenderer(presenter_.get());
    // The lambda below copies this pointer, so it must not be called once the window is destroyed.
    SDL_Window* window = window_;
    eng::Application::setViewFactory(
        [window](const std::string& name) { SDL_SetWindowTitle(window, name.c_str()); });
    eng::Application::setHasView(false);
    return true;
}

// A null script counts as done from the start. The result is 0 when the window closes and 2 when
// the script fails.
int WindowLoop::run(ScriptRunner* script) {
    InputCalls calls;
    calls.quit = [this] { host_.requestQuit(); };
    calls.shake = [this] { host_.shake(); };
    calls.background = [this] { host_.enterBackground(); };
    calls.foreground = [this] { host_.enterForeground(); };
    SdlInput input(std::move(calls));
    const uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t last = SDL_GetPerformanceCounter();
    bool scriptDone = script == nullptr;
    uint64_t frames = 0;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.handle(e);
        // Checked right after the events, so a close request ends the loop before another frame
        // runs. A quit raised inside a frame is noticed here on the next pass.
        if (host_.quitRequested()) {
            eng::log("DESKTOP: WINDOW: closed after %llu frames (%zu quads in the last)",
                     static_cast<unsigned long long>(frames), presenter_->quadsLastFrame());
            return 0;
        }
        if (!scriptDone) {
            ScriptRunner::State state = script->beforeFrame(host_);
            if (state == ScriptRunner::State::Failed) {
                std::fprintf(stderr, "%s\n", script->error().c_str());
                return 2;
            }
            if (state == ScriptRunner::State::Quit) {
                // Closes like the window's close button: through the event queue.
                SDL_Event quit;
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
                // The next pass polls the pushed event; scriptDone keeps the script from being
                // asked again.
                scriptDone = true;
                continue;
            }
            // Unlike the headless run, the window stays open and the player can go on; this very
            // frame already gets real time.
            if (state == ScriptRunner::State::Finished) scriptDone = true;
        }
        const double interval = host_.frameInterval();
        uint64_t now = SDL_GetPerformanceCounter();
        double elapsed = double(now - last) / double(freq);
        // At a 16.67 ms interval with 10 ms gone, the wait is 6 ms, the fraction being cut off.
        // Time is measured again because SDL_Delay() may oversleep. When the last frame already
        // used up the interval, there is no wait.
        if (elapsed < interval) {
            SDL_Delay(uint32_t((interval - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = double(now - last) / double(freq);
        }
        // Taken before the frame runs, so that its own work counts toward the next elapsed time.
        last = now;
        // A script runs at fixed frames; a person gets real time (capped after a stall).
        float dt = script && !scriptDone ? float(interval) : float(std::min(elapsed, 0.1));
        // A stall of 3 s arrives here as 0.1 s. While recording, runFrame() replaces dt with the
        // fixed interval.
        host_.runFrame(dt);
        ++frames;
    }
}

}  // namespace desktop
