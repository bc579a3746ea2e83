/*
 * Builds two rings of lamps around a machine screen and animates them by swapping sprite frames.
 * build lays out the sprites and lights the starting band, and it must run before the rest has
 * anything to show. Each lightSpin call then moves the chase one step, using head, tail and colour
 * counters kept between calls. lightStopSpin and lightShine instead set all the lamps at once and
 * leave those counters alone.
 */
#include "play/TVRMarqueeLights.h"

#include <string>

#include "app/TVRNodes.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

// A ring of lamps as runs along its sides, in chase order: each run starts
// `first` lamp spacings right of its anchor (a named position after the
// machine's prefix) and steps `step` spacings per lamp.
struct LampRun {
    const char* anchor;
    // With first 7 and step 0 the lamp sits 7 spacings right of the anchor; first 6 and step -1
    // continue at 6, 5 and so on down to 0.
    int first;
    int step;  // +1 rightwards, -1 leftwards, 0 a single lamp
    int count;
    float turn;   // degrees
    bool tilts;   // on a machine with tilted lamps: -45 / +45 degrees more, even / odd ring index
    bool leadIn;  // moved left by the machine's lamp start offset
};

// clang-format off
constexpr LampRun kBigRing[] = {
    {"_sprite_light1", 1, 1, 8, 0, true, true},     // top, left to right
    {"_sprite_light2", 0, 0, 1, 90, false, false},  // right side
    {"_sprite_light3", 7, 0, 1, 180, false, false}, // bottom, right to left
    {"_sprite_light3", 6, -1, 7, 180, true, false},
    {"_sprite_light4", 0, 0, 1, -90, false, false}, // left side
};
// Ring indexes follow from the order of the runs: 0-7, 8, 9, 10, 11-18, 19, 20, 21. lightSpin
// names some of these indexes, so reordering or resizing a run means changing it too.
constexpr LampRun kSmallRing[] = {
    {"_sprite_lightsmall1", 1, 1, 8, 0, false, false},
    {"_sprite_lightsmall2", 0, 0, 1, 90, false, false},
    {"_sprite_lightsmall3", 0, 0, 1, 90, false, false},
    {"_sprite_lightsmall4", 0, 0, 1, 180, false, false},
    {"_sprite_lightsmall4", -1, -1, 8, 180, false, false},
    {"_sprite_lightsmall5", 0, 0, 1, -90, false, false},
    {"_sprite_lightsmall6", 0, 0, 1, -90, false, false},
    {"_sprite_lightsmall7", 0, 0, 1, 0, false, false},
};
// clang-format on

template <size_t N>
constexpr int lampCount(const LampRun (&ring)[N]) {
    int n = 0;
    for (const LampRun& r : ring) n += r.count;
    return n;
}

constexpr int kBig = lampCount(kBigRing);
constexpr int kSmall = lampCount(kSmallRing);
// lightSpin also has the last indexes, 17 and 21, written out as numbers.
static_assert(kBig == 18 && kSmall == 22, "the chase and its paired small lamps assume rings of 18 and 22");

// Null when the image has no name, or when no loaded sheet holds it; only the second case is
// logged here.
eng::SpriteFrame* frameOf(const std::string& logical) {
    std::string name = TVRNodes::imageName(logical);
    if (name.empty()) return nullptr;
    eng::SpriteFrame* f = eng::SpriteFrameCache::instance().findSpriteFrame(name);
    if (!f) eng::log("LIGHTS: no loaded sheet has frame \"%s\" (of \"%s\")", name.c_str(), logical.c_str());
    return f;
}

// A missing frame still yields a sprite, so the ring keeps its full count and its indexes stay
// right.
eng::Sprite* lamp(eng::SpriteFrame* frame) {
    return frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
}

}  // namespace

void TVRMarqueeLights::build(eng::SpriteBatchNode* batch, const TVRMachineLook& look, float s,
                             bool knownMachine) {
    known = knownMachine;
    const std::string p = look.p(), m = look.m();
    bigOff = frameOf(p + "_light_big_gray");
    smallOff = frameOf(p + "_light_small_gray");
    smallOn = frameOf(p + "_light_small_yellow");
    // A colour whose frame is missing stays in the list as null, which keeps the later colours at
    // their index.
    bigLightFrames.clear();
    for (int i = 0; i < look.facts->lampColourCount; ++i)
        bigLightFrames.emplace_back(frameOf(look.lampColour(i)));
    frozenColours = look.facts->lampFrozenColours;

    // With offset 0 the first big lamp lands exactly on its anchor (one spacing right, one back).
    // With 38 it lands at anchor + s - 38.
    const float start = look.lampStartOffset > 0 ? look.lampStartOffset : s;
    auto lay = [&](const auto& ring, eng::SpriteFrame* off, const char* name,
                   std::vector<eng::Sprite*>& lamps) {
        lamps.clear();
        for (const LampRun& run : ring) {
            const eng::Vec2 anchor = TVRNodes::position(m + run.anchor);
            for (int k = 0; k < run.count; ++k) {
                // Taken before the push, so it counts along the whole ring rather than within the
                // run. It decides the tilt and the name, "bigLight0" to "bigLight17".
                const int index = static_cast<int>(lamps.size());
                eng::Sprite* l = lamp(off);
                float x = anchor.x + static_cast<float>(run.first + k * run.step) * s;
                if (run.leadIn) x -= start;
                float rot = run.turn;
                // On a tilted machine lamp 0 turns to -45 and lamp 1 to 45; lamp 10, on the bottom
                // side, to 180 - 45 = 135.
                if (run.tilts && look.tiltedLamps) rot += index % 2 ? 45.0f : -45.0f;
                l->setPosition(eng::Vec2(x, anchor.y));
                l->setRotation(rot);
                l->setName(name + std::to_string(index));
                batch->addChild(l);
                // Plain pointers, usable only as long as the sprites live.
                lamps.push_back(l);
            }
        }
    };
    lay(kBigRing, bigOff.get(), "bigLight", bigLights);
    lay(kSmallRing, smallOff.get(), "smallLight", smallLights);
    for (size_t i = 0; i < bigLightFrames.size() && i < bigLights.size(); ++i)
        show(bigLights[i], bigLightFrames[i].get());
    for (int i = 0; i < look.facts->lampBand && i < kSmall; ++i)
        show(smallLights[static_cast<size_t>(i)], smallOn.get());
    // The heads start just past the lit small lamps and the tails at lamp 0, so the first step
    // lights the next lamp and darkens the first.
    bigHead = smallHead = look.facts->lampBand;
    bigTail = colourIndex = smallTail = 0;
    lightsStopped = false;
}

void TVRMarqueeLights::show(eng::Sprite* l, eng::SpriteFrame* frame) {
    // Skipping a null frame leaves the lamp with the picture it had.
    if (l && frame) l->setSpriteFrame(frame);
}

void TVRMarqueeLights::lightSpin() {
    // The counters may stand one or more past the end after the last call, so they are wrapped
    // before being used as indexes.
    if (bigHead > 17) bigHead = 0;
    if (bigTail > 17) bigTail = 0;
    // With no colours the limit is -1 and the index simply returns to 0; the size is cast first so
    // the subtraction cannot wrap.
    if (colourIndex > static_cast<int>(bigLightFrames.size()) - 1) colourIndex = 0;
    if (smallHead > 21) smallHead = 0;
    if (smallTail > 21) smallTail = 0;
    // When this fails nothing is drawn, but the counters below still advance.
    if (known && bigLights.size() == kBig && smallLights.size() == kSmall && !bigLightFrames.empty()) {
        show(bigLights[static_cast<size_t>(bigHead)], bigLightFrames[static_cast<size_t>(colourIndex)].get());
        show(bigLights[static_cast<size_t>(bigTail)], bigOff.get());
        show(smallLights[static_cast<size_t>(smallHead)], smallOn.get());
        // The tail leaves lamps 7 and 8, 9 and 10, 18 and 19, 20 and 21 in one step. The head
        // takes an extra lamp in that same step: with the tail at 7 and the head at 11, lamps 11
        // and 12 light, 7 and 8 go dark, and the counters end at 9 and 13.
        const bool pair = smallTail == 7 || smallTail == 9 || smallTail == 18 || smallTail == 20;
        if (pair) {
            ++smallHead;
            // The remainder keeps the index in the ring: a head at 21 has become 22 and lights
            // lamp 0.
            show(smallLights[static_cast<size_t>(smallHead % kSmall)], smallOn.get());
        }
        show(smallLights[static_cast<size_t>(smallTail)], smallOff.get());
        if (pair) {
            ++smallTail;
            show(smallLights[static_cast<size_t>(smallTail % kSmall)], smallOff.get());
        }
    }
    ++bigHead;
    ++bigTail;
    ++colourIndex;
    ++smallHead;
    ++smallTail;
}

void TVRMarqueeLights::allLit() {
    // The number of colours repeated along the big ring: 2 gives colours 0, 1, 0, 1, while 0
    // counts as 1 and gives every lamp the first colour.
    const size_t c = frozenColours > 0 ? static_cast<size_t>(frozenColours) : 1;
    for (size_t j = 0; j < bigLights.size(); ++j)
        if (!bigLightFrames.empty())
            show(bigLights[j], bigLightFrames[(j % c) % bigLightFrames.size()].get());
    for (eng::Sprite* l : smallLights) show(l, smallOn.get());
}

void TVRMarqueeLights::allDark() {
    for (eng::Sprite* l : bigLights) show(l, bigOff.get());
    for (eng::Sprite* l : smallLights) show(l, smallOff.get());
}

void TVRMarqueeLights::lightStopSpin() {
    // lightSpin does not look at this flag, so calling it again would move the lamps on from the
    // frozen picture.
    lightsStopped = true;
    allLit();
}

// The caller owns the timer and adds the time; this only reads and resets it. At 0.6 the lamps are
// lit, at 1.02 they go dark and the count restarts. Up to 0.5 they are left alone, so they stay
// dark for the first half of the next round.
void TVRMarqueeLights::lightShine(float& shineTimer) {
    if (shineTimer > 0.5f && shineTimer < 1.0f) {
        allLit();
    } else if (shineTimer > 1.0f) {
        allDark();
        shineTimer = 0;
    }
}

eng::SpriteFrame* TVRMarqueeLights::bigFrameOf(size_t i) const {
    // Null past the end of the ring, and also before build has run.
    return i < bigLights.size() ? bigLights[i]->getSpriteFrame() : nullptr;
}

bool TVRMarqueeLights::smallLit(size_t i) const {
    // Compares the frame pointer itself. The smallOn test keeps a lamp without a frame from
    // counting as lit when the lit image is missing.
    return i < smallLights.size() && smallOn && smallLights[i]->getSpriteFrame() == smallOn.get();
}
