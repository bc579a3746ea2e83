#pragma once
// Turns SDL events into the engine's input and the host's lifecycle calls:
// the left mouse button is touch 0 (began, moved while held, ended); touch
// screen fingers are touches 1, 2, … (multi-touch); Escape, Backspace and
// the Android back key are the back key (code 6); Space is the space key
// (the machine screen's spin); S or a quick shake of the
// window is a shake; minimising or losing focus sends the app to the
// background, coming back brings it to the foreground; closing quits.
#include <SDL.h>

#include <map>

#include "desktop/presenter/WindowShake.h"

namespace desktop {

class Host;

class SdlInput {
public:
    explicit SdlInput(Host& host) : host_(host) {}
    // Handles one event; window size changes go to the director.
    void handle(const SDL_Event& event);

private:
    void mouseButton(const SDL_MouseButtonEvent& e, bool down);
    void finger(const SDL_TouchFingerEvent& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    void window(const SDL_WindowEvent& e);

    Host& host_;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    WindowShake shake_;
};

}  // namespace desktop
