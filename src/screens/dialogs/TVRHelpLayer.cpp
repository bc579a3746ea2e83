/*
 * Puts up the help picture and takes the banner away for as long as the page is open. Touch and
 * back key meet in close(), which tells the delegate, detaches the page and brings the banner
 * back, in that order.
 */
#include "screens/dialogs/TVRHelpLayer.h"

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRCues.h"
#include "app/TVRLayout.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"

namespace {
const TVRLayout::Row kHelpLayout[] = {
    TVRLayout::sprite("helpSprite", "homepage_bg_help_normal", TVRLayout::kCentre),
};
}  // namespace

TVRHelpLayer* TVRHelpLayer::create() {
    return eng::createNode<TVRHelpLayer>();
}

TVRHelpLayer::~TVRHelpLayer() {
    eng::Director::instance().purgeCachedData();
}

bool TVRHelpLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRHelpLayer");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("homeItem.plist", "homeItem.pvr.ccz");
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    // The banner goes as soon as the page is created, before it is on stage. Only close() brings
    // it back, so the page should not be removed in another way.
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(false, TVRNodes::position("common_admob"));
    TVRLayout::build(this, kHelpLayout);
    setKeyboardEnabled(true);
    return true;
}

void TVRHelpLayer::close() {
    // Only once: a second finger in the same touch event finds the page gone.
    if (!getParent()) return;
    // The lines after the removal still use this object, which may have lost its last other
    // reference by then.
    eng::RefPtr<TVRHelpLayer> keep(this);
    if (delegate) delegate->TVRHelpLayerDidDissmiss(this);
    removeFromParent(true);
    setTouchEnabled(false);
    if (GameApp* a = screens::app()) a->showOrCloseAdMob(true, TVRNodes::position("common_admob"));
}

void TVRHelpLayer::onTouchesBegan(const std::vector<eng::Touch*>&, eng::Event*) {
    // The whole page is its close button; the back key closes it without the click.
    if (getParent()) TVRCues::click();
    close();
}

void TVRHelpLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) close();
}
