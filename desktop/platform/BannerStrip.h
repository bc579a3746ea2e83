#pragma once
// The desktop's stand-in for the banner ad: a dark strip along the bottom of
// whatever scene runs, shown while the platform side's banner is visible.
// It is a node of the running scene ("adBanner", above everything else), so
// the presenter draws it and scene dumps show it. Main thread only.
#include <functional>

#include "engine/Ref.h"

namespace desktop {

class BannerStrip : public eng::Ref {
public:
    // visible: asked every frame.
    explicit BannerStrip(std::function<bool()> visible) : visible_(std::move(visible)) {}
    ~BannerStrip() override;

    // Starts / stops following the director's frames.
    void attach();
    void detach();
    // Puts the strip into the running scene (once per scene) and shows or hides it.
    void update(float dt);

    static constexpr const char* kNodeName = "adBanner";
    static constexpr int kZOrder = 10000;

private:
    std::function<bool()> visible_;
    bool attached_ = false;
};

}  // namespace desktop
