#pragma once
// Turns SDL events into the engine's input and the program's lifecycle calls:
// the left mouse button is touch 0 (began, moved while held, ended); touch
// screen fingers are touches 1, 2, … (multi-touch); Escape, Backspace and
// the Android back key are the back key (code 6); Space is the space key
// (the machine screen's spin); S or a quick shake of the
// window is a shake; minimising or losing focus sends the app to the
// background, coming back brings it to the foreground; closing quits.
#include <SDL.h>

#include <functional>
#include <map>
#include <utility>

#include "desktop/presenter/WindowShake.h"

namespace desktop {

// What the input asks of the program beyond the engine's input (the host's
// quit, shake, background and foreground); an empty one is skipped.
struct InputCalls {
    std::function<void()> quit;
    std::function<void()> shake;
    std::function<void()> background;
    std::function<void()> foreground;
};

class SdlInput {
public:
    explicit SdlInput(InputCalls calls) : calls_(std::move(calls)) {}
    // Handles one event; window size changes go to the director.
    void handle(const SDL_Event& event);

private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void finger(const SDL_TouchFingerEvent& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    void window(const SDL_WindowEvent& e);

    static void call(const std::function<void()>& f) {
        if (f) f();
    }

    InputCalls calls_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    WindowShake shake_;
};

}  // namespace desktop
