#pragma once
// One image inside a texture: the rectangle it occupies, whether it is stored
// turned, and how it sits inside its untrimmed original. Shared by sprites
// (by pointer) and held by the sprite-frame cache.
#include <string>

#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // Autoreleased. rect: the trimmed image in texture pixels (origin top
    // left), its width and height as the image is shown. rotated: the image is
    // stored turned 90 degrees clockwise, so in the texture it covers
    // rect.size.height columns and rect.size.width rows from rect.origin.
    // offset: centre of the trimmed image minus centre of the original, in
    // points, y up. originalSize: the untrimmed size (the sprite's size).
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                               Size originalSize);
    // The whole rectangle, untrimmed and unturned.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);

    // The name the frame cache knows it by ("" for frames made elsewhere);
    // for logs and scene dumps.
    const std::string& getName() const { return name_; }
    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    Size getOriginalSize() const { return originalSize_; }

    // Corners of the trimmed image inside the original's box (origin bottom
    // left, y up): bottom-left, bottom-right, top-left, top-right. Flips
    // mirror the whole original, so a trimmed part moves to the other side.
    void quadCorners(Vec2 out[4], bool flipX = false, bool flipY = false) const;
    // The texels matching quadCorners, in the same order; flips mirror the
    // image inside its own rectangle.
    void quadTexels(Vec2 out[4], bool flipX = false, bool flipY = false) const;

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;
    std::string name_;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace eng
