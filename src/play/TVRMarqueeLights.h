#pragma once
// The two lamp rings round a machine's front panel: 18 big lamps and 22 small
// ones, sprites in the machine's item batch. They chase (a coloured band on
// the big ring, a yellow one on the small ring) from the screen's build until
// the first press freezes them all lit; after a win they blink, driven by the
// screen's shine clock. The screen owns this object and schedules the chase
// step. Main thread only.
#include <vector>

#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "play/TVRMachineLook.h"

class TVRMarqueeLights {
public:
    // Builds both rings into batch (big lamps first) at the machine's lamp
    // positions; spacing: the configuration's lamp offset. Lights the first
    // band as the chase starts.
    void build(eng::SpriteBatchNode* batch, const TVRMachineLook& look, float spacing, bool knownMachine);

    // One chase step (every 1/30 s until frozen).
    void lightSpin();
    // All lamps lit in the frozen colours; sets lightsStopped.
    void lightStopSpin();
    // The blink, with the shine clock already advanced: lit between 0.5 and
    // 1 s, dark past 1 s (and the clock back to 0).
    void lightShine(float& shineTimer);

    bool lightsStopped = false;

    const std::vector<eng::Sprite*>& getBigLights() const { return bigLights; }
    const std::vector<eng::Sprite*>& getSmallLights() const { return smallLights; }
    // The frame big lamp i shows / whether small lamp i is lit.
    eng::SpriteFrame* bigFrameOf(size_t i) const;
    bool smallLit(size_t i) const;
    eng::SpriteFrame* getBigOffFrame() const { return bigOff.get(); }
    const std::vector<eng::RefPtr<eng::SpriteFrame>>& getBigLightFrames() const { return bigLightFrames; }

    int bigHead = 0, bigTail = 0, colourIndex = 0, smallHead = 0, smallTail = 0;

private:
    void show(eng::Sprite* lamp, eng::SpriteFrame* frame);
    void allLit();
    void allDark();

    std::vector<eng::Sprite*> bigLights;  // children of the batch, ring order
    std::vector<eng::Sprite*> smallLights;
    std::vector<eng::RefPtr<eng::SpriteFrame>> bigLightFrames;
    eng::RefPtr<eng::SpriteFrame> bigOff, smallOff, smallOn;
    int frozenColours = 1;
    bool known = false;
};
