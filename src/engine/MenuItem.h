#pragma once
// Menu items: nodes a Menu delivers taps to. An item is enabled or not, and
// shows its selected look while a finger holds it or while code keeps it
// selected (a switch showing "off"). The handler gets the item. Anchor at
// the centre; the content size is the normal image's.
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* item)>;

    MenuItem();
    void setCallback(Callback callback) { callback_ = std::move(callback); }

    // Disabled items take no taps and show their disabled image.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Selected by code: stays so until code changes it, whatever touches do.
    void setSelected(bool selected);
    // Shown selected: held by a finger or selected by code.
    bool isSelected() const { return selected_ || pressed_; }
    // Held by a finger right now.
    bool isPressed() const { return pressed_; }

    // Menu plumbing: the finger's hold, and the tap's delivery.
    void setPressed(bool pressed);
    // Calls the handler when enabled.
    virtual void activate();

protected:
    // Shows the look for the current state.
    virtual void updateImages() {}

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool pressed_ = false;
};

// An item of up to three images: normal, selected (pressed) and disabled.
// A missing selected or disabled image falls back to the normal one.
class MenuItemImage : public MenuItem {
public:
    // From sprites (any of the last two may be null). Autoreleased.
    static MenuItemImage* create(Sprite* normal, Sprite* selected, Sprite* disabled, Callback callback);
    // From frame names of loaded sheets ("" for none).
    static MenuItemImage* createWithFrameNames(const std::string& normal, const std::string& selected,
                                               const std::string& disabled, Callback callback);
    // From image files ("" for none).
    static MenuItemImage* createWithFiles(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, Callback callback);

    void setNormalImage(Sprite* image);
    void setSelectedImage(Sprite* image);
    void setDisabledImage(Sprite* image);
    Sprite* getNormalImage() const { return normal_.get(); }
    Sprite* getSelectedImage() const { return selected_.get(); }
    Sprite* getDisabledImage() const { return disabled_.get(); }
    // The image on show now.
    Sprite* getShownImage() const;

protected:
    void updateImages() override;

private:
    void replace(RefPtr<Sprite>& slot, Sprite* image);
    RefPtr<Sprite> normal_, selected_, disabled_;
};

}  // namespace eng
