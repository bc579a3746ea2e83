#pragma once
// The page's input through Emscripten's HTML5 events, as the desktop takes
// its own: the left mouse button is touch 0 (began on the canvas, moved and
// ended anywhere on the page while held); touch-screen fingers are touches
// 1, 2, ...; Escape and Backspace are the back key, Space the space key (the
// machine screen's spin), S a shake; the device-motion event, where the
// browser has one, gives the accelerometer (units of gravity, a device
// lying face up reads z = -1). The page hidden or shown is background or
// foreground, leaving it is hiding it.
namespace web {

void installInput();

}  // namespace web
