/*
 * Builds a reel symbol and swaps its picture, falling back to a known size when a frame brings no
 * height, since symbolHeight reads the content size.
 */
#include "play/TVRSpinSprite.h"

TVRSpinSprite* TVRSpinSprite::create(eng::SpriteFrame* frame, eng::Vec2 position, int index, int id,
                                     eng::Size emptySize) {
    auto* s = eng::createNode<TVRSpinSprite>();
    if (frame) s->setSpriteFrame(frame);
    if (!frame || s->getContentSize().height <= 0) s->setContentSize(emptySize);
    s->setPosition(position);
    s->INDEX = index;
    s->ID = id;
    return s;
}

void TVRSpinSprite::showFrame(eng::SpriteFrame* frame) {
    if (!frame || isFrameDisplayed(frame)) return;
    // Taken before the swap, because setting the frame can replace the content size that is
    // restored below.
    eng::Size size = getContentSize();
    setSpriteFrame(frame);
    // A frame without a size (damaged sheet entry) must not collapse the strip.
    if (getContentSize().height <= 0) setContentSize(size);
}
