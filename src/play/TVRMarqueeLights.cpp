/*
 * Lays two rings of lamp sprites round a panel and animates them by swapping sprite frames, never
 * by adding or removing sprites. build must run first: it looks up the frames, fills both rings in
 * running order and sets the head and tail counters. Each lightSpin then lights the lamp at a head
 * and darkens the one at a tail. The freeze and the blink ignore those counters and repaint whole
 * rings.
 */
#include "play/TVRMarqueeLights.h"

#include <string>

#include "app/TVRNodes.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr int kBig = 18;
constexpr int kSmall = 22;

eng::SpriteFrame* frameOf(const std::string& logical) {
    std::string name = TVRNodes::imageName(logical);
    if (name.empty()) return nullptr;
    eng::SpriteFrame* f = eng::SpriteFrameCache::instance().findSpriteFrame(name);
    if (!f) eng::log("LIGHTS: no loaded sheet has frame \"%s\" (of \"%s\")", name.c_str(), logical.c_str());
    return f;
}

// A missing frame still gives a blank sprite, so the rings keep their 18 and 22 entries and the
// ring indexes stay valid.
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
    bigLightFrames.clear();
    for (int i = 0; i < look.facts->lampColourCount; ++i)
        bigLightFrames.emplace_back(frameOf(look.lampColour(i)));
    frozenColours = look.facts->lampFrozenColours;

    eng::Vec2 l1 = TVRNodes::position(m + "_sprite_light1"), l2 = TVRNodes::position(m + "_sprite_light2"),
              l3 = TVRNodes::position(m + "_sprite_light3"), l4 = TVRNodes::position(m + "_sprite_light4");
    // The loop adds s before placing a lamp, so with no offset lamp 0 lands exactly on l1.x; with
    // an offset of 38 and s = 40 it lands at l1.x + 2.
    float run = l1.x - (look.lampStartOffset > 0 ? look.lampStartOffset : s);
    bigLights.clear();
    for (int i = 0; i < kBig; ++i) {
        eng::Sprite* l = lamp(bigOff.get());
        float rot = 0;
        eng::Vec2 at;
        if (i <= 7) {
            run += s;
            at = eng::Vec2(run, l1.y);
            rot = look.tiltedLamps ? (i % 2 ? 45.0f : -45.0f) : 0.0f;
        } else if (i == 8) {
            at = l2;
            rot = 90;
        } else if (i == 9) {
            at = eng::Vec2(l3.x + 7 * s, l3.y);
            rot = 180;
        } else if (i <= 16) {
            // This row is filled backwards to keep ring order: lamp 9 stands at l3.x + 7s, lamp 10
            // at 6s and lamp 16 at l3.x itself.
            at = eng::Vec2(l3.x + static_cast<float>(16 - i) * s, l3.y);
            rot = look.tiltedLamps ? (i % 2 ? 225.0f : 135.0f) : 180.0f;
        } else {
            at = l4;
            rot = -90;
        }
        l->setPosition(at);
        l->setRotation(rot);
        l->setName("bigLight" + std::to_string(i));
        batch->addChild(l);
        bigLights.push_back(l);
    }
    eng::Vec2 sp[8];
    for (int k = 1; k <= 7; ++k) sp[k] = TVRNodes::position(m + "_sprite_lightsmall" + std::to_string(k));
    smallLights.clear();
    for (int i = 0; i < kSmall; ++i) {
        eng::Sprite* l = lamp(smallOff.get());
        eng::Vec2 at;
        float rot = 0;
        if (i <= 7) {
            at = eng::Vec2(sp[1].x + static_cast<float>(i + 1) * s, sp[1].y);
        } else if (i == 8 || i == 9) {
            at = sp[i - 6];
            rot = 90;
        } else if (i == 10) {
            at = sp[4];
            rot = 180;
        } else if (i <= 18) {
            at = eng::Vec2(sp[4].x - static_cast<float>(i - 10) * s, sp[4].y);
            rot = 180;
        } else if (i <= 20) {
            at = sp[i - 14];
            rot = -90;
        } else {
            at = sp[7];
        }
        l->setPosition(at);
        l->setRotation(rot);
        l->setName("smallLight" + std::to_string(i));
        batch->addChild(l);
        smallLights.push_back(l);
    }
    for (size_t i = 0; i < bigLightFrames.size() && i < bigLights.size(); ++i)
        show(bigLights[i], bigLightFrames[i].get());
    for (int i = 0; i < look.facts->lampBand && i < kSmall; ++i)
        show(smallLights[static_cast<size_t>(i)], smallOn.get());
    // The heads point just past the small ring's lit band and the tails at its oldest lamp, so the
    // first step moves the band on by one.
    bigHead = smallHead = look.facts->lampBand;
    bigTail = colourIndex = smallTail = 0;
    lightsStopped = false;
}

// A null frame leaves the lamp showing what it had.
void TVRMarqueeLights::show(eng::Sprite* l, eng::SpriteFrame* frame) {
    if (l && frame) l->setSpriteFrame(frame);
}

void TVRMarqueeLights::lightSpin() {
    if (bigHead > 17) bigHead = 0;
    if (bigTail > 17) bigTail = 0;
    if (colourIndex > static_cast<int>(bigLightFrames.size()) - 1) colourIndex = 0;
    if (smallHead > 21) smallHead = 0;
    if (smallTail > 21) smallTail = 0;
    if (known && bigLights.size() == kBig && smallLights.size() == kSmall && !bigLightFrames.empty()) {
        show(bigLights[static_cast<size_t>(bigHead)], bigLightFrames[static_cast<size_t>(colourIndex)].get());
        show(bigLights[static_cast<size_t>(bigTail)], bigOff.get());
        show(smallLights[static_cast<size_t>(smallHead)], smallOn.get());
        // At these four places the tail takes two lamps in one step, so it crosses the 22 small
        // lamps in 18 steps, as many as the big ring needs. The head doubles on the same step:
        // with a band of 3, tail 7 darkens lamps 7 and 8 while the head lights 10 and 11.
        const bool pair = smallTail == 7 || smallTail == 9 || smallTail == 18 || smallTail == 20;
        if (pair) {
            ++smallHead;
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
    // At least 1, since it is a divisor below. With 3 frozen colours the lamps repeat frames 0, 1,
    // 2, 0; the second modulo keeps the index inside a shorter frame list.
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

// lightSpin does not look at the flag, so the scheduler has to stop calling it, or the chase would
// darken lamps again.
void TVRMarqueeLights::lightStopSpin() {
    lightsStopped = true;
    allLit();
}

void TVRMarqueeLights::lightShine(float& shineTimer) {
    // Up to 0.5 s nothing is repainted, so the lamps stay dark from the previous round; that gives
    // half a second dark, then half a second lit.
    if (shineTimer > 0.5f && shineTimer < 1.0f) {
        allLit();
    } else if (shineTimer > 1.0f) {
        allDark();
        shineTimer = 0;
    }
}

eng::SpriteFrame* TVRMarqueeLights::bigFrameOf(size_t i) const {
    return i < bigLights.size() ? bigLights[i]->getSpriteFrame() : nullptr;
}

bool TVRMarqueeLights::smallLit(size_t i) const {
    return i < smallLights.size() && smallOn && smallLights[i]->getSpriteFrame() == smallOn.get();
}
