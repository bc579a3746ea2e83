/*
 * Ties a node to one sprite frame and turns that frame into a textured quad when drawn. The
 * factories make an empty sprite first and then fill it, ignoring the result, so a failed load
 * still returns a sprite. The ways of filling it all end in setSpriteFrame(SpriteFrame*), which
 * keeps the held frame and the content size in step.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace eng {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    return createNode<Sprite>();
}

Sprite* Sprite::create(const std::string& imageFile) {
    Sprite* s = create();
    s->initWithFile(imageFile);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    s->initWithSpriteFrameName(frameName);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (texture) s->setSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())));
    return s;
}

bool Sprite::initWithFile(const std::string& imageFile) {
    // A missing or refused image is logged by the cache, once; the sprite stays empty.
    Texture2D* texture = TextureCache::instance().addImage(imageFile);
    if (!texture) return false;
    // The frame is made for this sprite alone and is not entered in the frame cache; its rectangle
    // starts at (0,0) and spans the full texture.
    setSpriteFrame(SpriteFrame::create(texture, Rect(Vec2(), texture->getContentSize())));
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName);  // logs when missing
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    setSpriteFrame(frame);
    return frame != nullptr;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // The handle retains the new frame before it releases the old one, so setting the frame
    // already shown cannot destroy it.
    frame_ = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    if (SpriteFrame* frame = SpriteFrameCache::instance().getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
    if (!frame_ || opacity == 0) return;
    DrawQuad q;
    Vec2 local[4];
    // Corners and texels must get the same flips: both arrays use one corner order, so entry i of
    // one belongs to entry i of the other.
    frame_->quadCorners(local, flipX_, flipY_);
    for (int i = 0; i < 4; ++i) q.corners[i] = world.apply(local[i]);
    frame_->quadTexels(q.texels, flipX_, flipY_);
    q.color = Color4B(getColor(), opacity);
    renderer.drawTexturedQuad(frame_->getTexture(), q);
}

}  // namespace eng
