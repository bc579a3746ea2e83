/*
 * Builds the frame lists that Animate plays. Both factories and addSpriteFrameWithName end in
 * addSpriteFrame, which drops null frames.
 */
#include "engine/Animation.h"

#include "engine/SpriteFrameCache.h"

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* a = new Animation;
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    // The setters correct bad input: a negative delay becomes 0, and 0 loops become 1.
    a->setDelayPerUnit(delayPerUnit);
    a->setLoops(loops);
    a->autorelease();
    return a;
}

Animation* Animation::createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                           unsigned loops) {
    Animation* a = create({}, delayPerUnit, loops);
    for (const auto& name : names) a->addSpriteFrameWithName(name);
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // A skipped frame also shortens the run: 3 of 4 frames found, at 0.1 s and 2 loops, last 0.6
    // s.
    if (frame) frames_.emplace_back(frame);
}

void Animation::addSpriteFrameWithName(const std::string& name) {
    addSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName(name));
}

Animation* Animation::reversed() const {
    Animation* a = create({}, delay_, loops_);
    a->frames_.assign(frames_.rbegin(), frames_.rend());
    // create takes no such flag, so it is copied by hand.
    a->restoreOriginal_ = restoreOriginal_;
    return a;
}

}  // namespace eng
