#pragma once
// A layer of menu items that turns taps into handler calls. A tap delivers
// when it begins on an enabled, visible item of an enabled, visible menu and
// ends on that same item; moving off the item releases it (moving back
// holds it again), ending elsewhere or a cancel delivers nothing. Disabled
// items and disabled menus take no taps at all. A claimed touch is
// swallowed: nothing behind the menu sees it. Items are placed in the
// menu's space; a menu usually sits at (0, 0).
#include <initializer_list>
#include <vector>

#include "engine/Layer.h"
#include "engine/MenuItem.h"

namespace eng {

class Array;

class Menu : public Layer {
public:
    // Autoreleased; null items are skipped.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    // An Array of MenuItem objects (others are skipped).
    static Menu* createWithArray(const Array* items);
    bool init() override;

    void addItem(MenuItem* item) { addChild(item); }
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void willExitStage() override;

private:
    // The front-most enabled, visible item under a design point, or null.
    MenuItem* itemAt(Vec2 location) const;
    bool shownOnScreen() const;
    void finishTouch(bool deliver, Vec2 location);

    bool enabled_ = true;
    RefPtr<MenuItem> held_;
    int heldTouch_ = -1;
};

}  // namespace eng
