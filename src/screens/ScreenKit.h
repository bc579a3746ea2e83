#pragma once
// What the menu screens and their dialogs share: logical names turned into
// frames, fonts and positions (TVRResourceManager), the application's parts,
// the click cue as the music flag allows, and the delayed return of a
// screen's own input after a dialog. Main thread only.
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

GameApp* app();
// The application's configuration and player record (null without an application).
TVRConfig* config();
TVRGameStates* states();
// The player record's music flag (false without a record).
bool musicOn();
// The click cue, when the music flag is on.
void playClick();

// The mapped name of a logical image or font ("" when the mapping lacks it).
std::string mapped(const std::string& logicalName);
eng::Vec2 at(const std::string& itemPosition);
// A sprite of a logical image's frame (an empty sprite when missing), named.
eng::Sprite* frameSprite(const std::string& logicalImage, const std::string& name);
// A label in a logical font, named.
eng::LabelBMFont* fontLabel(const std::string& text, const std::string& logicalFont, const std::string& name);
// A menu item of two logical images' frames, at a named position.
eng::MenuItemImage* frameItem(const std::string& normal, const std::string& selected,
                              const std::string& position, const std::string& name,
                              eng::MenuItem::Callback callback);
// Places a label with its right edge at x: its centre at (x − width/2, y).
void placeRightEdge(eng::Node* label, eng::Vec2 at);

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
