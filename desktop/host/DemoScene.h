#pragma once
// The demo scene: a dark backdrop, a batch of spinning discs, a sprite
// gliding to and fro, a title, a dimmed strip with a tap counter and a menu
// item that counts taps ("tapItem" -> "tapsLabel" reads "TAPS: N"). The back
// key ends the program; a shake flashes "SHAKE!". Nodes are named so a dump
// reads well.
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace eng {
class LabelBMFont;
}

namespace desktop {

class DemoLayer : public eng::Layer {
public:
    bool init() override;
    void onKeyReleased(int keyCode, eng::Event* event) override;
    void onAcceleration(const eng::Acceleration& acceleration, eng::Event* event) override;
    int taps() const { return taps_; }

private:
    void tapPress();
    int taps_ = 0;
    eng::LabelBMFont* tapsLabel_ = nullptr;  // a child; the tree holds it
    eng::LabelBMFont* shakeLabel_ = nullptr;
};

class DemoScene {
public:
    // A scene holding one DemoLayer named "demoLayer". Autoreleased.
    static eng::Scene* create();
};

}  // namespace desktop
