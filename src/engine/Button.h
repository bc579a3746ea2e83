#pragma once
// A button widget: normal, pressed and disabled images and one callback that
// hears every phase of a touch on it. Began when a finger lands on the
// enabled, visible button (the touch is claimed and swallowed), Moved while
// it moves (the pressed image shows only while the finger is over the
// button), Ended when it lifts over the button, Canceled when it lifts
// elsewhere, the touch is cancelled or the button is disabled meanwhile.
// Handlers that act on a tap act on Ended only. Anchor at the centre; the
// content size is the normal image's.
#include <functional>
#include <string>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace eng {

class Button : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    // Where image names point: image files, or frames of loaded sheets.
    enum class ImageSource { File, Frame };
    // sender is the button; it stays valid during the call even when the
    // handler removes it.
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    // Autoreleased. "" for no pressed or disabled image (the normal one shows).
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", ImageSource source = ImageSource::File);
    Button();

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      ImageSource source = ImageSource::File);
    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Held by a finger that is over the button.
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);

    // The image on show now.
    Sprite* getShownImage() const;

protected:
    void didEnterStage() override;
    void willExitStage() override;

private:
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch, bool cancelled);
    bool hit(Vec2 location) const;
    bool shownOnScreen() const;
    void setHighlighted(bool on);
    void updateImages();
    void notify(TouchEventType type);
    Sprite* makeImage(const std::string& name, ImageSource source);

    RefPtr<Sprite> normal_, pressed_, disabled_;
    TouchCallback callback_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool swallow_ = true;
};

}  // namespace eng
