#pragma once
// Plays an Animation on a sprite: an interval action whose duration starts as
// the animation's and may be changed with setDuration (the frames then share
// the new duration evenly). Runs on Sprite targets; on any other node it does
// nothing (one log line).
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Sprite.h"

namespace eng {

class Animate : public ActionInterval {
public:
    // Autoreleased; animation must not be null.
    static Animate* create(Animation* animation);
    Animation* getAnimation() const { return animation_.get(); }

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The frames backwards, same duration.
    FiniteTimeAction* reverse() const override;

private:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> original_;
    Sprite* sprite_ = nullptr;
    size_t shown_ = SIZE_MAX;
};

}  // namespace eng
