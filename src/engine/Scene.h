#pragma once
// The root of a screen's node tree. The director runs one scene at a time;
// a scene covers the whole design area (content size = design size).
#include "engine/Node.h"

namespace eng {

class Scene : public Node {
public:
    // New empty scene, autoreleased.
    static Scene* create();
    bool init() override;
};

}  // namespace eng
