/*
 * Follows one finger from its first touch to a tap. onTouchBegan stores the item in held_ and the
 * touch's id in heldTouch_, later callbacks ignore other ids, and finishTouch clears both before
 * it decides whether to activate the item. An empty held_ means no touch is in progress.
 */
#include "engine/Menu.h"

#include "engine/Touch.h"
#include "engine/Value.h"

namespace eng {

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithItems(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = createNode<Menu>();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addItem(item);
    return menu;
}

Menu* Menu::createWithArray(const Array* items) {
    Menu* menu = createNode<Menu>();
    if (!menu || !items) return menu;
    for (const auto& object : items->items())
        if (auto* item = dynamic_cast<MenuItem*>(object.get())) menu->addItem(item);
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // Mode and swallowing are set before touch is switched on, so the right listener is built
    // once.
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Letting go here means the later end of this touch finds held_ empty and delivers nothing.
    if (!enabled && held_) {
        held_->setPressed(false);
        held_.reset();
        heldTouch_ = -1;
    }
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::itemAt(Vec2 location) const {
    const auto& children = getChildren();
    // The point is converted to the menu's space because the items' boxes are tested there.
    // Walking the children backwards lets the last one win where items overlap.
    Vec2 local = convertToNodeSpace(location);
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->getBoundingBox().containsPoint(local))
            return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // A second finger is declined while an item is held, so held_ is never overwritten.
    if (!enabled_ || held_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    held_ = item;
    heldTouch_ = touch->getId();
    item->setPressed(true);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!held_ || touch->getId() != heldTouch_) return;
    // Asking itemAt, not the item's own box, also counts an item as left when another covers it or
    // it gets disabled.
    bool over = itemAt(touch->getLocation()) == held_.get();
    if (over != held_->isPressed()) held_->setPressed(over);
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    if (!held_ || touch->getId() != heldTouch_) return;
    finishTouch(true, touch->getLocation());
}

void Menu::onTouchCancelled(Touch* touch, Event*) {
    if (!held_ || touch->getId() != heldTouch_) return;
    finishTouch(false, touch->getLocation());
}

void Menu::finishTouch(bool deliver, Vec2 location) {
    RefPtr<MenuItem> item = held_;
    held_.reset();
    heldTouch_ = -1;
    item->setPressed(false);
    // Only a tap ending on the item it began on, with item and menu still
    // enabled and shown, and the item still in this menu.
    if (deliver && enabled_ && shownOnScreen() && item->getParent() == this &&
        itemAt(location) == item.get()) {
        RefPtr<Menu> keep(this);  // the handler may remove this menu
        item->activate();
    }
}

void Menu::willExitStage() {
    // A hold left over from here would make onTouchBegan decline every touch after the menu
    // returns.
    if (held_) {
        held_->setPressed(false);
        held_.reset();
        heldTouch_ = -1;
    }
    Layer::willExitStage();
}

}  // namespace eng
