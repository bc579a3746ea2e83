#pragma once
// The unlock dialog of a locked machine (Fruit, Animal or Pirates): the
// unlock page offers the machine for its price in coins; with too few coins
// the buy page shows how many are missing and offers the coin shop. Nothing
// below the dialog receives touches while it is open.
#include "engine/Button.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "rules/TVRConfig.h"

class TVRChoseLevelUnlockLayerDelegate {
public:
    virtual ~TVRChoseLevelUnlockLayerDelegate() = default;
    // The dialog is closing; enable: give the buttons and carousel back. Result ignored.
    virtual bool TVRChoseLevelUnlockDidDissmiss(bool /*enable*/) { return false; }
    // A machine was unlocked for coins: its lock icon goes.
    virtual void removeLockImage(int /*machine*/) {}
};

class TVRChoseLevelUnlockLayer : public eng::Layer {
public:
    // Autoreleased; machine 3, 4 or 5.
    static TVRChoseLevelUnlockLayer* create(Level_Index machine);
    explicit TVRChoseLevelUnlockLayer(Level_Index machine) : machine(machine) {}
    bool init() override;

    virtual TVRChoseLevelUnlockLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRChoseLevelUnlockLayerDelegate* d) { delegate = d; }
    virtual void backPress(eng::MenuItem* item);

    // The two pages; each replaces the dialog's children.
    void showUnlockLayer(int machine);
    void showSelectBuyLayer();

    void unLockTouchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    void cancelTouchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    void notNowTouchEvent(eng::Ref* sender, eng::Button::TouchEventType type);
    void buyTouchEvent(eng::Ref* sender, eng::Button::TouchEventType type);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    Level_Index getMachine() const { return machine; }
    // True while the buy page is shown.
    bool isBuyPage() const { return buyPage; }

private:
    void close();
    void addDimmer();
    void bind(eng::Button* button,
              void (TVRChoseLevelUnlockLayer::*handler)(eng::Ref*, eng::Button::TouchEventType));

    TVRChoseLevelUnlockLayerDelegate* delegate = nullptr;
    Level_Index machine;
    bool buyPage = false;
};
