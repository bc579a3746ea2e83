#pragma once
// The home screen, for now a plain stand-in: it shows the player's coin
// balance and level, kept up to date every frame.
#include "engine/Layer.h"

namespace eng {
class LabelBMFont;
class Scene;
}  // namespace eng

class TVRMainScene : public eng::Layer {
public:
    // A scene holding one home screen layer; autoreleased.
    static eng::Scene* scene();
    bool init() override;

private:
    void refresh(float dt);

    eng::LabelBMFont* coinLabel = nullptr;   // child, owned by the node tree
    eng::LabelBMFont* levelLabel = nullptr;  // child, owned by the node tree
};
