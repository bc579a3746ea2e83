#pragma once
// The application the desktop program runs until the game registers its
// own: a small scene built from engine classes (sprites, a batch, labels, a
// menu, a colour layer, actions) that answers taps, the back key and shakes.
#include "engine/Application.h"

namespace desktop {

class DemoApp : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace desktop
