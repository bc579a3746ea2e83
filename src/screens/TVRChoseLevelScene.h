#pragma once
// The machine selection screen: coins, level, experience, the hourly bonus and
// the machine carousel. For now a stand-in.
#include "engine/Layer.h"

namespace eng {
class Scene;
}  // namespace eng

class TVRChoseLevelScene : public eng::Layer {
public:
    // A scene holding one selection screen layer; autoreleased.
    static eng::Scene* scene();
    bool init() override;
};
