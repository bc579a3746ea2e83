/*
 * Keeps an item's enabled, selected and pressed state and shows the image that fits. Each state
 * setter ends in updateImages, which MenuItemImage overrides to make one of its child sprites
 * visible and hide the others.
 */
#include "engine/MenuItem.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Only the finger's hold is cleared; selected_ survives, so the item looks selected again once
    // enabled.
    if (!enabled) pressed_ = false;
    updateImages();
}

void MenuItem::setSelected(bool selected) {
    selected_ = selected;
    updateImages();
}

void MenuItem::setPressed(bool pressed) {
    pressed_ = pressed;
    updateImages();
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The handler may remove the item (and its menu) from the tree.
    RefPtr<MenuItem> keep(this);
    // A copy is called because the handler may set a new callback, which would destroy the
    // function while it runs.
    Callback callback = callback_;
    callback(this);
}

MenuItemImage* MenuItemImage::create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback) {
    auto* item = createNode<MenuItemImage>();
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

MenuItemImage* MenuItemImage::createWithFrameNames(const std::string& normal, const std::string& selected,
                                                   const std::string& disabled, Callback callback) {
    auto sprite = [](const std::string& name) {
        return name.empty() ? nullptr : Sprite::createWithSpriteFrameName(name);
    };
    return create(sprite(normal), sprite(selected), sprite(disabled), std::move(callback));
}

MenuItemImage* MenuItemImage::createWithFiles(const std::string& normal, const std::string& selected,
                                              const std::string& disabled, Callback callback) {
    auto sprite = [](const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); };
    return create(sprite(normal), sprite(selected), sprite(disabled), std::move(callback));
}

void MenuItemImage::replace(RefPtr<Sprite>& slot, Sprite* image) {
    if (slot == image) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its reference before the sprite leaves its old parent, so a sprite held only
    // by that parent survives the move.
    slot = image;
    if (image) {
        image->removeFromParent(false);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(Vec2(0, 0));
        addChild(image);
    }
    updateImages();
}

void MenuItemImage::setNormalImage(Sprite* image) {
    replace(normal_, image);
    // Only the normal image sets the size, so swapping the others doesn't change the area that
    // takes taps.
    setContentSize(image ? image->getContentSize() : Size());
}
void MenuItemImage::setSelectedImage(Sprite* image) {
    replace(selected_, image);
}
void MenuItemImage::setDisabledImage(Sprite* image) {
    replace(disabled_, image);
}

Sprite* MenuItemImage::getShownImage() const {
    // Disabled is tested first and wins over selected: a disabled, selected item without a
    // disabled image shows the normal one, not the selected one.
    if (!isEnabled()) return disabled_ ? disabled_.get() : normal_.get();
    if (isSelected()) return selected_ ? selected_.get() : normal_.get();
    return normal_.get();
}

void MenuItemImage::updateImages() {
    Sprite* shown = getShownImage();
    for (Sprite* s : {normal_.get(), selected_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
}

}  // namespace eng
