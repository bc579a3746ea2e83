#pragma once
// A node showing one sprite frame (or a whole image file). Its content size
// is the frame's untrimmed size; the anchor starts at the centre. The frame
// can be swapped by pointer at any time (reels switch between their normal,
// blurred and bright frames this way). Main thread only.
#include <string>

#include "engine/Node.h"
#include "engine/SpriteFrame.h"

namespace eng {

class Sprite : public Node {
public:
    // All autoreleased. A missing frame or image gives an empty sprite (size
    // 0, draws nothing) and a log line, never null, so a missing asset can't
    // bring a screen down.
    static Sprite* create();
    // An image file (PNG or ".pvr.ccz") through the texture cache.
    static Sprite* create(const std::string& imageFile);
    // A frame of a loaded sheet (SpriteFrameCache).
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);

    Sprite();
    // For subclasses built with createNode<T>(): set the frame in init().
    // Each returns false (leaving the sprite empty) when the asset is missing.
    bool initWithFile(const std::string& imageFile);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows frame (null: nothing) and takes its untrimmed size as content size.
    void setSpriteFrame(SpriteFrame* frame);
    // A frame of the cache; a missing name keeps the current frame (and logs).
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const { return frame_.get() == frame; }
    Texture2D* getTexture() const { return frame_ ? frame_->getTexture() : nullptr; }

    // Mirrors the image inside its box (the node's transform is unchanged).
    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    RefPtr<SpriteFrame> frame_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace eng
