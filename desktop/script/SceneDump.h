#pragma once
// The running scene as JSON, for scripts to read what is on screen. One
// object per node, children in draw order:
//   {"type": "TVRPlayScene", "kind": "Layer", "name": "spinItem", "tag": 3,
//    "position": [x, y], "worldPosition": [x, y], "contentSize": [w, h],
//    "anchor": [x, y], "zOrder": 2, "visible": true, "opacity": 255,
//    "text": "120"            (labels)
//    "frame": "play1_bar_normal", "texture": "play1.pvr.ccz"   (sprites)
//    "enabled": true, "selected": false   (menu items, menus, buttons)
//    "state": {...}           (what the registered state writer tells of it)
//    "children": [...]}
// "type" is the node's own class, "kind" the engine class it is built on.
// "worldPosition" is the anchor point in design space (what a tap aims at).
// Main thread only.
#include <functional>
#include <string>

namespace eng {
class Node;
}

namespace desktop {

// Indented JSON of root's tree; "null" for no root.
std::string dumpSceneJson(eng::Node* root);

// A JSON object of what a node of the program's own kinds shows beyond its
// fields (a screen's play state), or "" for nothing; one for the program.
using NodeStateWriter = std::function<std::string(const eng::Node&)>;
void setNodeStateWriter(NodeStateWriter writer);

// The demangled class name of node without the "eng::" namespace.
std::string nodeTypeName(const eng::Node& node);

}  // namespace desktop
