#pragma once
// The game's part of the scene dump: each screen's play state (reels
// turning, count-up, flash, dialogs open, a scene change under way) and what
// the input rule makes live from it, as the "state" object of the home,
// selection and machine screens' nodes. Main thread only.
#include <string>

namespace eng {
class Node;
}

namespace desktop {

// The JSON object for node, "" when it is none of the screens.
std::string screenStateJson(const eng::Node& node);

}  // namespace desktop
