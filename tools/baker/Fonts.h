#pragma once
// The font files the art is drawn with: DejaVu for text and digits, Noto Color
// Emoji for symbol pictures. One set per thread (FreeType faces are not shared
// between threads). A missing file gives one warning and a fallback, never a
// failure: text falls back to cairo's own sans face, emoji to drawn shapes.
#include <cairo.h>

#include <cstdint>
#include <string>

#include "Canvas.h"

namespace baker {

// The cairo face for a kind of text font; never null.
cairo_font_face_t* fontFace(FontKind kind);

// The emoji's colour bitmap at the font's own strike size, premultiplied
// ARGB32, owned by the per-thread cache; null when unavailable.
cairo_surface_t* emojiBitmap(uint32_t codepoint);

// True when the emoji font file could be opened (in this thread).
bool haveEmojiFont();

// Where the font files are; call before any drawing. Defaults: Debian's
// fonts-dejavu-core and fonts-noto-color-emoji locations.
void setFontLocations(const std::string& dejavuDir, const std::string& emojiFile);

// Prints a warning line once per distinct message for the whole process.
void warnOnce(const char* message);

}  // namespace baker
