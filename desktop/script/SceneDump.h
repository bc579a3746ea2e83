#pragma once
// The running scene as JSON, for scripts to read what is on screen. One
// object per node, children in draw order:
//   {"type": "TVRPlayScene", "kind": "Layer", "name": "spinItem", "tag": 3,
//    "position": [x, y], "worldPosition": [x, y], "contentSize": [w, h],
//    "anchor": [x, y], "zOrder": 2, "visible": true, "opacity": 255,
//    "text": "120"            (labels)
//    "frame": "play1_bar_normal", "texture": "play1.pvr.ccz"   (sprites)
//    "enabled": true, "selected": false   (menu items, menus, buttons)
//    "children": [...]}
// "type" is the node's own class, "kind" the engine class it is built on.
// "worldPosition" is the anchor point in design space (what a tap aims at).
// Main thread only.
#include <string>

namespace eng {
class Node;
}

namespace desktop {

// Indented JSON of root's tree; "null" for no root.
std::string dumpSceneJson(eng::Node* root);

// The demangled class name of node without the "eng::" namespace.
std::string nodeTypeName(const eng::Node& node);

}  // namespace desktop
