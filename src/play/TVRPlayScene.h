#pragma once
// The machine screen: the machine GameApp's play type names, with its reels,
// meters, buttons and lights. For now a stand-in that only names its machine.
#include "engine/Layer.h"

namespace eng {
class Scene;
}  // namespace eng

class TVRPlayScene : public eng::Layer {
public:
    // A scene holding one machine screen layer for GameApp's play type; autoreleased.
    static eng::Scene* scene();
    bool init() override;
};
