#pragma once
// The paytable viewer over the machine screen: the machine's paytable as one
// tall picture (with an optional fixed header) that drops in from the top,
// can be pushed up and let down by dragging, and closes on a tap (animated)
// or the back key (at once), telling its listener once. Main thread only.
#include <string>

#include "engine/Layer.h"
#include "engine/Sprite.h"

class TVRPaytableLayer;

class TVRPaytableLayerDelegate {
public:
    virtual ~TVRPaytableLayerDelegate() = default;
    virtual bool TVRPaytableLayerDidDissmiss(TVRPaytableLayer*) { return false; }
};

class TVRPaytableLayer : public eng::Layer {
public:
    // page, top: logical image names; "" for none. Autoreleased.
    static TVRPaytableLayer* create(const std::string& page, const std::string& top);

    TVRPaytableLayer(const std::string& page, const std::string& top);
    ~TVRPaytableLayer() override;
    bool init() override;

    virtual TVRPaytableLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRPaytableLayerDelegate* d) { delegate = d; }

    // Touch handling on (the end of the drop-in).
    void beginActionCall();
    // Tells the listener, removes the dialog, shows the banner again; once.
    void closelayer();

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    eng::Sprite* getPageSprite() const { return pageSprite; }
    eng::Sprite* getTopSprite() const { return topSprite.get(); }
    // Rest position of the page (its top at the screen's top, or in the frame).
    float getPageRestY() const { return pageRestY_; }
    bool isClosed() const { return closed_; }

private:
    std::string page_, top_;
    TVRPaytableLayerDelegate* delegate = nullptr;
    eng::Sprite* pageSprite = nullptr;   // child (of the frame with a header)
    eng::RefPtr<eng::Sprite> topSprite;  // only with a header
    bool isTap = false;
    eng::Vec2 lastPagePoint;
    int pageTouch = -1;  // id of the touch that began the gesture
    float pageRestY_ = 0;
    bool closed_ = false;
};
