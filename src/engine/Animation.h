#pragma once
// A frame animation: sprite frames shown one after another, each for
// getDelayPerUnit() seconds, played by an Animate action.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Animation : public Ref {
public:
    // Autoreleased. delayPerUnit: seconds per frame; loops: plays per run.
    static Animation* create(const std::vector<SpriteFrame*>& frames = {}, float delayPerUnit = 0,
                             unsigned loops = 1);
    // Frames by name from the frame cache; missing names are skipped (the
    // cache logs them).
    static Animation* createWithFrameNames(const std::vector<std::string>& names, float delayPerUnit,
                                           unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    void addSpriteFrameWithName(const std::string& name);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }

    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float seconds) { delay_ = seconds < 0 ? 0 : seconds; }
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops ? loops : 1; }
    // Frames x delay x loops.
    float getDuration() const { return float(frames_.size()) * delay_ * float(loops_); }
    // Put the sprite's own frame back when the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { restoreOriginal_ = restore; }
    bool getRestoreOriginalFrame() const { return restoreOriginal_; }

    // The same frames backwards (a new, autoreleased animation).
    Animation* reversed() const;

private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restoreOriginal_ = false;
};

}  // namespace eng
