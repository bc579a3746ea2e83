/*
 * Keeps a coloured strip in whichever scene is running: each scheduled frame it looks the strip up
 * by name, builds it if it is missing and sets its visibility. It holds no pointer to the node, so
 * a scene change needs no handling here.
 */
#include "desktop/platform/BannerStrip.h"

#include "desktop/platform/DesktopPlatform.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"

namespace desktop {

// The scheduled callback captures this, so it has to be unscheduled before the object goes.
BannerStrip::~BannerStrip() {
    detach();
}

void BannerStrip::attach() {
    if (attached_) return;
    eng::Director::instance().getScheduler().scheduleUpdate([this](float dt) { update(dt); }, this);
    attached_ = true;
}

void BannerStrip::detach() {
    if (!attached_) return;
    eng::Director::instance().getScheduler().unscheduleUpdate(this);
    attached_ = false;
}

void BannerStrip::update(float) {
    eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene) return;
    eng::Node* strip = scene->getChildByName(kNodeName);
    if (!strip) {
        float width = eng::Director::instance().getWinSize().width;
        strip = eng::LayerColor::create(eng::Color4B(24, 24, 32, 235), width, DesktopPlatform::kBannerHeight);
        strip->setName(kNodeName);
        strip->setPosition(eng::Vec2(0, 0));
        eng::Node* edge = eng::LayerColor::create(eng::Color4B(250, 200, 60, 255), width, 2);
        // With a height of 50 the 2-point edge sits at y = 48, flush with the strip's top.
        edge->setPosition(eng::Vec2(0, DesktopPlatform::kBannerHeight - 2));
        strip->addChild(edge);
        scene->addChild(strip, kZOrder);
    }
    // An empty callback counts as hidden; calling an empty std::function would throw.
    strip->setVisible(visible_ && visible_());
}

}  // namespace desktop
