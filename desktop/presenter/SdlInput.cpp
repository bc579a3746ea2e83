/*
 * Sorts SDL events by type and turns them into touches and keys for the director's event
 * dispatcher, or into the callbacks given at construction. Pointer positions are window
 * coordinates, converted to design coordinates before they are injected. The held mouse button and
 * the map of fingers carry state between events, so a move or release counts only after its press
 * was seen. Window events update the director's size, which the finger handling reads back to
 * scale its positions.
 */
#include "desktop/presenter/SdlInput.h"

#include "engine/Director.h"
#include "engine/Event.h"

namespace desktop {

namespace {

eng::EventDispatcher& events() {
    return eng::Director::instance().getEventDispatcher();
}

eng::Vec2 design(float windowX, float windowY) {
    return eng::Director::instance().windowToDesign(eng::Vec2(windowX, windowY));
}

}  // namespace

void SdlInput::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            call(calls_.quit);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEMOTION:
            // Touch screens also send mouse events; the finger events stand for them.
            if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID) {
                events().injectTouchMoved(0, design(float(e.motion.x), float(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            finger(e.tfinger);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            key(e.key, e.type == SDL_KEYDOWN);
            break;
        case SDL_WINDOWEVENT:
            window(e.window);
            break;
        default:
            break;
    }
}

void SdlInput::mouseButton(const SDL_MouseButtonEvent& e, bool down) {
    if (e.button != SDL_BUTTON_LEFT || e.which == SDL_TOUCH_MOUSEID) return;
    eng::Vec2 p = design(float(e.x), float(e.y));
    // The held flag keeps began and ended in pairs: a second press while held, or a release
    // without a known press, injects nothing.
    if (down && !mouseDown_) {
        mouseDown_ = true;
        events().injectTouchBegan(0, p);
    } else if (!down && mouseDown_) {
        mouseDown_ = false;
        events().injectTouchEnded(0, p);
    }
}

void SdlInput::finger(const SDL_TouchFingerEvent& e) {
    eng::Size win = eng::Director::instance().getWindowSize();
    // SDL gives finger positions as fractions of the window, so they are scaled first: 0.5 across
    // an 800 wide window is 400.
    eng::Vec2 p = design(e.x * win.width, e.y * win.height);
    if (e.type == SDL_FINGERDOWN) {
        int id = nextFinger_++;
        // After id 1000000 the count restarts at 1, not 0, because touch 0 belongs to the mouse.
        if (nextFinger_ > 1000000) nextFinger_ = 1;
        fingers_[e.fingerId] = id;
        events().injectTouchBegan(id, p);
        return;
    }
    auto it = fingers_.find(e.fingerId);
    // A finger without an entry, such as one held when the map was cleared, is ignored until it
    // goes down again.
    if (it == fingers_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        events().injectTouchMoved(it->second, p);
    } else {
        events().injectTouchEnded(it->second, p);
        fingers_.erase(it);
    }
}

void SdlInput::key(const SDL_KeyboardEvent& e, bool down) {
    // Auto-repeat is dropped, so a held key gives one press.
    if (e.repeat) return;
    SDL_Keycode k = e.keysym.sym;
    if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
        if (down) {
            events().injectKeyPressed(eng::kKeyBack);
        } else {
            events().injectKeyReleased(eng::kKeyBack);
        }
    } else if (k == SDLK_SPACE) {
        if (down) {
            events().injectKeyPressed(eng::kKeySpace);
        } else {
            events().injectKeyReleased(eng::kKeySpace);
        }
    } else if (k == SDLK_s && down) {
        call(calls_.shake);
    }
}

void SdlInput::window(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            eng::Director::instance().setWindowSize(eng::Size(float(e.data1), float(e.data2)));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (mouseDown_) mouseDown_ = false;
            fingers_.clear();
            call(calls_.background);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            call(calls_.foreground);
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Ticks are milliseconds, passed on as seconds: 1500 becomes 1.5. After a detected
            // shake, moved returns false through its cooldown, so continued shaking does not call
            // again at once.
            if (shake_.moved(e.data1, e.data2, double(SDL_GetTicks64()) / 1000.0)) call(calls_.shake);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            call(calls_.quit);
            break;
        default:
            break;
    }
}

}  // namespace desktop
