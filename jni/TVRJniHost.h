#pragma once
// The game as a phone's activity hosts it, behind the platform class's
// native entry points (TVRJniEntryPoints.cpp): the folders, the drawing
// surface, one frame per call, background and foreground, touches, the back
// and menu keys and the accelerometer.
//
// The thread that creates the surface is the drawing thread, and everything
// the game does runs on it: the start-up hook and the launch (on the first
// surface), every frame, and the input and lifecycle calls, which run at once
// when they are made on the drawing thread and otherwise wait for the start
// of its next frame (as the purchase callbacks do). The application object
// lives until the process ends, as a phone's does.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"

class GameApp;
namespace render {
class GlesRenderer;
}

namespace TVRJniHost {

// Android's codes of the two keys the game takes.
constexpr int kAndroidKeyBack = 4;
constexpr int kAndroidKeyMenu = 82;
// Android reports acceleration in m/s^2; the engine in units of gravity.
constexpr double kStandardGravity = 9.80665;

// The writable folder (the player record) and the packaged assets' folder.
// Any thread; takes effect at the first surface (later calls are logged and
// ignored). An empty text keeps the engine's default.
void setFolders(const std::string& dataDir, const std::string& assetDir);

// A new or resized surface, its GL context current on the calling thread,
// which becomes the drawing thread: screen is its size in pixels; design is
// the design area the director starts with until the game sets its own
// (zero: 480 x 800). The first call runs the start-up hook and the launch. On
// a later one the drawing goes on in the same context, or, when the context
// is a new one (the old one was lost with its surface), every texture is
// uploaded again.
void surfaceCreated(eng::Size design, eng::Size screen);
// Runs the director's main loop once (drawing thread), with the time since
// the last frame (the animation interval for the first one after a start or
// a return to the foreground; at most a quarter second).
void drawFrame();
// Background and foreground; a repeated call is ignored.
void pause();
void resume();
// Touches in screen pixels (origin top left, y down). Any thread.
void touches(eng::TouchPhase phase, const std::vector<eng::TouchInput>& screenPoints);
// The back and menu keys (Android's codes); true when the game takes the key
// (then it is queued), false for any other key. Any thread.
bool key(int androidKeyCode, bool down);
// One accelerometer reading as Android gives it (m/s^2 along the device's
// axes, nanoseconds); the engine gets units of gravity in its own sign
// convention (a phone lying face up reads z = -1) and seconds. Any thread.
void acceleration(float x, float y, float z, int64_t timestampNanos);

// What runs now (null before the first surface).
GameApp* application();
render::GlesRenderer* renderer();

// Tests, on the drawing thread with its context current: ends the game
// (application, scene, renderer and its textures) and forgets the folders
// and the drawing thread, as before the first surface.
void resetForTests();

}  // namespace TVRJniHost
