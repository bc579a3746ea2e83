#pragma once
// The machine carousel of the selection screen: a window in which a tall
// strip of the four machine pictures (Classic, Fruit, Animal, Pirates, top to
// bottom) follows the finger up and down within bounds. A tap that never
// moved 5 points in one step selects the machine under it: an unlocked one
// opens at once, a locked one asks the owner to offer its unlock. Locked
// machines carry a lock icon. A machine that cannot be played
// (TVRConfig::unplayableReason) shows greyed (kUnavailableTint) and a tap on
// it does nothing. Does not swallow touches.
#include <array>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "rules/TVRConfig.h"

class TVRChoseLevelScrollLayerDelegate {
public:
    virtual ~TVRChoseLevelScrollLayerDelegate() = default;
    // Set the owner's buttons to enable; machine not 0: offer its unlock.
    virtual void TVRChoseLevelScrollDisableMenu(bool /*enable*/, Level_Index /*machine*/) {}
};

class TVRChoseLevelScrollLayer : public eng::Layer {
public:
    // The tint of a machine that cannot be played.
    static constexpr eng::Color3B kUnavailableTint{90, 90, 90};

    // Autoreleased.
    static TVRChoseLevelScrollLayer* create();
    ~TVRChoseLevelScrollLayer() override;
    // Touch is listened to (one by one, not swallowed) whenever the carousel is on stage.
    bool init() override;

    virtual TVRChoseLevelScrollLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRChoseLevelScrollLayerDelegate* d) { delegate = d; }
    // Null item: called from the tap logic.
    virtual void classicPress(eng::MenuItem* item);
    virtual void fruitPress(eng::MenuItem* item);
    virtual void animalPress(eng::MenuItem* item);
    virtual void piratesPress(eng::MenuItem* item);

    // Puts a lock on each of machines 3-5 the player record shows locked.
    void adjustLevelLickStates();
    // Removes machine's lock (3, 4 or 5; other values do nothing).
    void removeLockImage(int machine);
    // The carousel's touch on or off.
    void setMenuIsEnable(bool enable);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // For tests and scripts.
    eng::Sprite* getSelectWindow() const { return selectWindow; }
    eng::Sprite* getMachineStrip() const { return machineStrip; }
    // Machine 2-5's picture.
    eng::Sprite* getPicture(int machine) const;
    eng::Sprite* getLock(int machine) const;
    bool getDragMoved() const { return dragMoved; }

private:
    void openMachine(Level_Index machine);
    bool unavailable(Level_Index machine) const;
    void lockedOrOpen(Level_Index machine);

    TVRChoseLevelScrollLayerDelegate* delegate = nullptr;
    eng::Sprite* selectWindow = nullptr;            // child
    eng::Sprite* machineStrip = nullptr;            // child of selectWindow
    std::array<eng::Sprite*, 4> pictures{};         // children of machineStrip, Classic first
    std::array<eng::RefPtr<eng::Sprite>, 3> locks;  // machines 3, 4, 5; null once removed
    eng::Vec2 lastTouchPoint;
    eng::RefPtr<eng::Touch> dragTouch;
    bool dragMoved = false;
};
