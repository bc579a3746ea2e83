/*
 * Translates the page's mouse, touch, keyboard and motion events into the engine's input events,
 * and its visibility into the host's background and foreground. installInput() registers the
 * callbacks. Those for input ignore events until the host has started, and pass the rest to the
 * director's dispatcher, with positions converted to design coordinates. The mouse flag and the
 * finger map carry a press from start to end, so a move or release without a known start is
 * dropped. A callback returns true to keep the browser from its default action.
 */
#include "WebInput.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cstring>
#include <map>

#include "WebHost.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/EventDispatcher.h"

namespace web {

namespace {

constexpr double kStandardGravity = 9.80665;
// A shake from the keyboard: one reading well above the game's threshold,
// then the device at rest a frame later, as the desktop gives it.
constexpr double kShakeX = 2.2, kShakeY = 0.4, kShakeZ = -1.0;

bool g_mouseDown = false;
// Browser touch identifier to the engine's touch id. Ids start at 1 because the mouse uses 0.
std::map<long, int> g_fingers;
int g_nextFinger = 1;

eng::EventDispatcher& events() {
    return eng::Director::instance().getEventDispatcher();
}

bool ready() {
    return WebHost::instance().started();
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Only the primary button counts. Browsers report button 0 for plain moves too, so these pass
    // the test.
    if (!ready() || e->button != 0) return EM_FALSE;
    eng::Vec2 p = WebHost::instance().pageToDesign(e->clientX, e->clientY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // A second press without a release seen in between must not begin touch 0 twice.
            if (g_mouseDown) return EM_TRUE;
            g_mouseDown = true;
            events().injectTouchBegan(0, p);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (g_mouseDown) events().injectTouchMoved(0, p);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!g_mouseDown) return EM_FALSE;
            g_mouseDown = false;
            events().injectTouchEnded(0, p);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    if (!ready()) return EM_FALSE;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but did not cause this event; handling them
        // would repeat their last state.
        if (!t.isChanged) continue;
        eng::Vec2 p = WebHost::instance().pageToDesign(t.clientX, t.clientY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            int id = g_nextFinger++;
            // Ids run from 1 to 1000000 and then start over, never reaching the mouse's 0.
            if (g_nextFinger > 1000000) g_nextFinger = 1;
            g_fingers[t.identifier] = id;
            events().injectTouchBegan(id, p);
            continue;
        }
        auto it = g_fingers.find(t.identifier);
        // A finger still down when onVisibility() cleared the map is unknown here, so its later
        // moves and end are skipped.
        if (it == g_fingers.end()) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            events().injectTouchMoved(it->second, p);
        } else {
            std::vector<eng::TouchInput> one{{it->second, p}};
            events().injectTouches(
                type == EMSCRIPTEN_EVENT_TOUCHEND ? eng::TouchPhase::Ended : eng::TouchPhase::Cancelled, one);
            // Erased only after the injection, which still reads the id through the iterator.
            g_fingers.erase(it);
        }
    }
    // The browser's mouse events that would follow stand for the same touches.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    if (!ready()) return EM_FALSE;
    bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    int code = 0;
    if (!std::strcmp(e->key, "Escape") || !std::strcmp(e->key, "Backspace")) {
        code = eng::kKeyBack;
    } else if (!std::strcmp(e->key, " ")) {
        code = eng::kKeySpace;
    } else if (!std::strcmp(e->key, "s") || !std::strcmp(e->key, "S")) {
        // A held key repeats its keydown; only the first one shakes. The rest reading follows
        // after 17 ms, about one frame at 60 per second.
        if (down && !e->repeat) {
            events().injectAcceleration(kShakeX, kShakeY, kShakeZ);
            emscripten_async_call([](void*) { events().injectAcceleration(0, 0, -1.0); }, nullptr, 17);
        }
        return EM_TRUE;
    } else {
        return EM_FALSE;
    }
    // Repeats are consumed without a second press, so holding a key gives the game one press and
    // one release.
    if (e->repeat) return EM_TRUE;
    if (down) {
        events().injectKeyPressed(code);
    } else {
        events().injectKeyReleased(code);
    }
    return EM_TRUE;
}

EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
    if (!ready() ||
        !(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY))
        return EM_FALSE;
    // Turns metres per second squared into multiples of gravity and flips the sign: +9.80665 on z
    // becomes -1, the rest reading that onKey() sends.
    events().injectAcceleration(-e->accelerationIncludingGravityX / kStandardGravity,
                                -e->accelerationIncludingGravityY / kStandardGravity,
                                -e->accelerationIncludingGravityZ / kStandardGravity);
    return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) {
        // Forgotten here because the release may never reach a hidden page. The host cancels the
        // engine's own touches in background(), so a late release finds nothing to end.
        g_mouseDown = false;
        g_fingers.clear();
        WebHost::instance().background();
    } else {
        WebHost::instance().foreground();
    }
    return EM_FALSE;
}

const char* onLeave(int, const void*, void*) {
    WebHost::instance().leaving();
    return nullptr;  // no question to the player
}

}  // namespace

void installInput() {
    // Presses count only on the canvas, but mouse moves and releases are taken from the window, so
    // a drag that leaves the canvas still ends. Touch events need no such widening: the browser
    // keeps sending them to the element where the finger went down.
    const char* canvas = "#canvas";
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(canvas, nullptr, EM_FALSE, onMouse);
    emscripten_set_mousemove_callback(page, nullptr, EM_FALSE, onMouse);
    emscripten_set_mouseup_callback(page, nullptr, EM_FALSE, onMouse);
    emscripten_set_touchstart_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchend_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_FALSE, onTouch);
    emscripten_set_keydown_callback(page, nullptr, EM_FALSE, onKey);
    emscripten_set_keyup_callback(page, nullptr, EM_FALSE, onKey);
    emscripten_set_devicemotion_callback(nullptr, EM_FALSE, onMotion);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_beforeunload_callback(nullptr, onLeave);
}

}  // namespace web
