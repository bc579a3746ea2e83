#pragma once
// The statistics dialog: on a tall panel that can be dragged up (never below
// its starting place) it shows the high score and today's and all-time
// figures. Opening it rolls today's figures over when a day has passed and
// raises the stored high score to the coins when they are higher. Swallows
// every touch.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class TVRStatsLayer;

class TVRStatsLayerDelegate {
public:
    virtual ~TVRStatsLayerDelegate() = default;
    // The dialog is closing. The result is ignored.
    virtual bool TVRStatsDidDissmiss(TVRStatsLayer*) { return false; }
};

class TVRStatsLayer : public eng::Layer {
public:
    // Autoreleased.
    static TVRStatsLayer* create();
    ~TVRStatsLayer() override;
    bool init() override;

    virtual TVRStatsLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRStatsLayerDelegate* d) { delegate = d; }
    virtual void closePress(eng::MenuItem* item);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    eng::Sprite* getStatsPanel() const { return statsPanel; }

private:
    void close(bool click);
    void addFigures();

    TVRStatsLayerDelegate* delegate = nullptr;
    eng::Sprite* statsPanel = nullptr;  // child
    eng::RefPtr<eng::Touch> statsTouch;
    eng::Vec2 statsTouchPoint;
};
