/*
 * Describes an image region in a texture and turns it into a quad: quadCorners() gives positions
 * in the untrimmed box and quadTexels() the texture points for the same four corners, so a caller
 * can pair them by index.
 */
#include "engine/SpriteFrame.h"

#include <utility>

namespace eng {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    auto* f = new SpriteFrame;
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    f->originalSize_ = originalSize;
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2(), rect.size);
}

void SpriteFrame::quadCorners(Vec2 out[4], bool flipX, bool flipY) const {
    float w = rect_.size.width, h = rect_.size.height;
    // Centres the trimmed part, then shifts it. A 132 x 120 original with a 120 x 110 part and
    // offset (0, -3) gives x0 = 6 and y0 = 5 - 3 = 2; with flipY, y0 is 5 + 3 = 8.
    float x0 = (originalSize_.width - w) / 2 + (flipX ? -offset_.x : offset_.x);
    float y0 = (originalSize_.height - h) / 2 + (flipY ? -offset_.y : offset_.y);
    out[0] = {x0, y0};
    out[1] = {x0 + w, y0};
    out[2] = {x0, y0 + h};
    out[3] = {x0 + w, y0 + h};
}

void SpriteFrame::quadTexels(Vec2 out[4], bool flipX, bool flipY) const {
    float x = rect_.origin.x, y = rect_.origin.y;
    float w = rect_.size.width, h = rect_.size.height;
    // Image corners as shown: top-left, top-right, bottom-left, bottom-right.
    Vec2 tl, tr, bl, br;
    if (!rotated_) {
        tl = {x, y};
        tr = {x + w, y};
        bl = {x, y + h};
        br = {x + w, y + h};
    } else {
        // Turned clockwise: the image's top edge runs down the region's right
        // side, its left edge along the region's top.
        tl = {x + h, y};
        tr = {x + h, y + w};
        bl = {x, y};
        br = {x, y + w};
    }
    // The corners are by now those of the upright image, so the flips need no separate case for
    // rotated frames.
    if (flipX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (flipY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    out[0] = bl;
    out[1] = br;
    out[2] = tl;
    out[3] = tr;
}

}  // namespace eng
