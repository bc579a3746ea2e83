#pragma once
// Nodes from logical names (TVRResourceManager): sprites of sheet frames or
// image files, menu items, bitmap-font labels and item positions. A name the
// mapping lacks, a frame no loaded sheet has, or an absent position logs one
// line (naming it) and gives an empty node or (0, 0), never null, so a
// missing asset leaves the screen playable. Main thread only.
#include <string>

#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace TVRNodes {

// The mapped frame or file name of a logical image name; "" (logged) when absent.
std::string imageName(const std::string& logical);
// A sprite of the mapped frame (from the frame cache).
eng::Sprite* sprite(const std::string& logical);
// A sprite of the mapped image file.
eng::Sprite* spriteFromFile(const std::string& logical);
// Shows the mapped frame on an existing sprite; a missing one keeps the current
// frame (logged).
void showFrame(eng::Sprite* target, const std::string& logical);
// A menu item of mapped frames; "" for no selected or disabled image.
eng::MenuItemImage* item(const std::string& normal, const std::string& selected, const std::string& disabled,
                         eng::MenuItem::Callback callback);
// A label of the mapped bitmap font.
eng::LabelBMFont* label(const std::string& text, const std::string& fontLogical);
// The named design position; (0, 0), logged, when absent.
eng::Vec2 position(const std::string& key);
// Places label with its right edge (as drawn, scale included) on at.x (anchor
// kept, y at at.y).
void placeRightEdge(eng::Node* label, eng::Vec2 at);

}  // namespace TVRNodes
