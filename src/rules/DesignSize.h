#pragma once
// The design area every screen is laid out in, in points, portrait. The game
// hands it to the engine at launch; the desktop window and the asset baker
// size themselves from the same numbers. Plain constants, no engine types, so
// any target may include this header.

namespace rules {

constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;

}  // namespace rules
