/*
 * Slides the paytable in from above, lets the finger scroll it and slides it out again. init loads
 * the sheets, hides the banner and starts the drop-in, whose last step turns touch on. The touch
 * handlers then share isTap, lastPagePoint and pageTouch to tell a drag from a tap. Tap and back
 * key both end in closelayer, where closed_ lets only the first call through.
 */
#include "play/TVRPaytableLayer.h"

#include <cmath>
#include <cstdlib>

#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRNodes.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Touch.h"
#include "play/TVRMachineLook.h"

namespace {

// Asked afresh at each use, so the play type must stay the same from init to the destructor, or
// the wrong sheet is unloaded.
int playType() {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->getPlayType() : LEVEL_CLASSIC;
}

void showBanner(bool show) {
    if (GameApp* app = GameApp::sharedGameApp())
        app->showOrCloseAdMob(show, TVRNodes::position("common_admob"));
}

}  // namespace

TVRPaytableLayer* TVRPaytableLayer::create(const std::string& page, const std::string& top) {
    return eng::createNode<TVRPaytableLayer>(page, top);
}

TVRPaytableLayer::TVRPaytableLayer(const std::string& page, const std::string& top)
    : page_(page), top_(top) {}

TVRPaytableLayer::~TVRPaytableLayer() {
    topSprite.reset();  // exists only with a header
    eng::Director::instance().purgeCachedData();
    auto& frames = eng::SpriteFrameCache::instance();
    frames.removeSpriteFramesFromFile(machineLook(playType()).paytableSheet);
    frames.removeSpriteFramesFromFile("paytableBg.plist");
}

bool TVRPaytableLayer::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRPaytableLayer");
    eng::Director::instance().purgeCachedData();
    auto& frames = eng::SpriteFrameCache::instance();
    frames.addSpriteFramesWithFile("paytableBg.plist");
    frames.addSpriteFramesWithFile(machineLook(playType()).paytableSheet);
    showBanner(false);

    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    eng::Sprite* bg = TVRNodes::sprite("common_bg_page_normal");
    bg->setName("background");
    bg->setPosition(w / 2, h / 2);
    addChild(bg);

    pageSprite = page_.empty() ? eng::Sprite::create() : TVRNodes::sprite(page_);
    pageSprite->setName("pageSprite");
    const float pageH = pageSprite->getContentSize().height;
    eng::Node* moving = pageSprite;
    eng::Vec2 target;
    if (!top_.empty()) {
        topSprite = TVRNodes::sprite(top_);
        topSprite->setName("topSprite");
        eng::Sprite* frame = TVRNodes::sprite("common_bg_page_normal");
        frame->setName("pageFrame");
        const float frameH = frame->getContentSize().height;
        frame->setPosition(w / 2, h + frameH / 2);
        addChild(frame);
        // In the frame, y counts from the frame's bottom: a 1000 high page in a 640 high frame
        // rests at 640 - 500 = 140. The header is the page's sibling, so a drag leaves it in
        // place.
        pageRestY_ = frameH - pageH / 2;
        pageSprite->setPosition(w / 2, pageRestY_);
        topSprite->setPosition(w / 2, frameH - topSprite->getContentSize().height / 2);
        frame->addChild(pageSprite);
        frame->addChild(topSprite.get());
        moving = frame;
        target = eng::Vec2(w / 2, h / 2);
    } else {
        pageRestY_ = h - pageH / 2;
        pageSprite->setPosition(w / 2, h + pageH / 2);
        addChild(pageSprite);
        target = eng::Vec2(w / 2, pageRestY_);
    }
    setTouchEnabled(false);
    stopAllActions();
    const eng::Vec2 down(0, -20), up(0, 20);
    // With the target at y 140 the node visits 140, 120, 160, 120, 160 and 140 again, 0.93 s in
    // all before touch comes on.
    moving->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.28f, target), eng::DelayTime::create(0.05f),
         eng::MoveTo::create(0.08f, target + down), eng::MoveTo::create(0.08f, target + up),
         eng::MoveTo::create(0.08f, target + down), eng::MoveTo::create(0.08f, target + up),
         eng::MoveTo::create(0.28f, target), eng::CallFunc::create([this] { beginActionCall(); })}));
    setKeyboardEnabled(true);
    return true;
}

// The back key already works during the drop-in, so the layer may be closed by now; touch then
// stays off.
void TVRPaytableLayer::beginActionCall() {
    if (!closed_) setTouchEnabled(true);
}

void TVRPaytableLayer::onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty()) return;
    lastPagePoint = touches[0]->getLocation();
    pageTouch = touches[0]->getId();
    isTap = true;
}

void TVRPaytableLayer::onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event*) {
    if (touches.empty()) return;
    eng::Touch* t = touches[0];
    const eng::Vec2 at = t->getLocation();
    const float dy = at.y - lastPagePoint.y;
    // Steps under kDragStep count as a still finger, and the reference point follows them, so they
    // never add up to a drag.
    if (dy > -screens::kDragStep && dy < screens::kDragStep) {
        isTap = true;
        lastPagePoint = at;
        return;
    }
    if (t->getId() != pageTouch) {
        isTap = false;
        return;
    }
    const float h = eng::Director::instance().getWinSize().height;
    const float pageH = pageSprite->getContentSize().height;
    const float newY = pageSprite->getPositionY() + dy;
    const float lower = pageRestY_;
    // With h 640, a 1000 high page and rest 140 the limit is 140 + 360 + 160 = 660, which leaves
    // the page's lower edge a quarter of the window up. A step past either limit is dropped whole,
    // not shortened.
    const float upper = lower + static_cast<float>(static_cast<int>(std::fabs(h - pageH))) + h / 4;
    if (newY >= lower && newY <= upper) pageSprite->setPositionY(newY);
    lastPagePoint = at;
    isTap = false;
}

void TVRPaytableLayer::onTouchesEnded(const std::vector<eng::Touch*>&, eng::Event*) {
    lastPagePoint = eng::Vec2();
    if (!isTap || closed_) return;
    isTap = false;
    // Keeps a second tap from starting another exit during the 0.6 s this one takes.
    setTouchEnabled(false);
    const eng::Size win = eng::Director::instance().getWinSize();
    stopAllActions();
    pageSprite->stopAllActions();
    pageSprite->runAction(eng::Sequence::create(
        {eng::MoveTo::create(0.5f,
                             eng::Vec2(win.width / 2, win.height + pageSprite->getContentSize().height / 2)),
         eng::DelayTime::create(0.1f), eng::CallFunc::create([this] { closelayer(); })}));
}

void TVRPaytableLayer::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) closelayer();
}

void TVRPaytableLayer::closelayer() {
    if (closed_) return;
    // Set before the listener is told, so a listener that calls closelayer again returns at once.
    closed_ = true;
    if (delegate) delegate->TVRPaytableLayerDidDissmiss(this);
    removeFromParent(true);
    // Touches no member: the removal may have released the last reference to this layer.
    showBanner(true);
}
