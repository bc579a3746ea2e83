#pragma once
// The half-second splash: the maker's picture in the middle of the screen,
// then the home screen.
#include "engine/Layer.h"

namespace eng {
class Scene;
}

class TVRSplashLayer : public eng::Layer {
public:
    // A scene holding one splash layer; autoreleased.
    static eng::Scene* scene();
    bool init() override;
    // Replaces the running scene with the home screen (once).
    void runMain(float dt);
};
