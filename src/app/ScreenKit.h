#pragma once
// What the menu screens and their dialogs share: the application's parts,
// named nodes from logical names, and the delayed return of a screen's own
// input after a dialog. Main thread only.
#include <functional>
#include <string>

#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class GameApp;
class TVRConfig;
class TVRGameStates;
namespace eng {
class Layer;
class Node;
}  // namespace eng

namespace screens {

// Seconds between a dialog closing and its screen taking input again.
constexpr float kInputResumeDelay = 0.3f;
// A finger that moves at least this many points between two reports drags
// (the carousel, the paytable's pages); less keeps it a tap.
constexpr float kDragStep = 5;

GameApp* app();
// The application's configuration and player record (null without an application).
TVRConfig* config();
TVRGameStates* states();
// The application's configuration, or its constants alone without an
// application: the one place a screen's numbers come from.
const TVRConfig& settings();

// Named nodes from logical names (TVRNodes), so a scene dump shows the
// member names: a sprite of a logical image's frame, a label in a logical
// font, a menu item of two logical images' frames at a named position ("" for
// none).
eng::Sprite* frameSprite(const std::string& logicalImage, const std::string& name);
eng::LabelBMFont* fontLabel(const std::string& text, const std::string& logicalFont, const std::string& name);
eng::MenuItemImage* frameItem(const std::string& normal, const std::string& selected,
                              const std::string& position, const std::string& name,
                              eng::MenuItem::Callback callback);

// Pauses / resumes the listeners bound to layer itself (its back key, its own
// touch), not those of its children.
void pauseOwnInput(eng::Layer* layer);
void resumeOwnInput(eng::Layer* layer);
// Resumes layer's own listeners kInputResumeDelay from now (once; a second
// call restarts the wait).
void resumeOwnInputLater(eng::Layer* layer);
// True while a resume requested by resumeOwnInputLater is still waiting.
bool isResumePending(const eng::Layer* layer);

}  // namespace screens
