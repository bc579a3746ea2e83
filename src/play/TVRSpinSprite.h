#pragma once
// One symbol on a reel strip: a sprite that knows its symbol id ("yuansuID")
// and its 1-based place on the strip. Main thread only.
#include "engine/Sprite.h"

class TVRSpinSprite : public eng::Sprite {
public:
    // Autoreleased. frame may be null (art not packaged): the sprite then
    // draws nothing but keeps emptySize as its size, so the reel's geometry
    // never depends on the art.
    static TVRSpinSprite* create(eng::SpriteFrame* frame, eng::Vec2 position, int index, int id,
                                 eng::Size emptySize);

    virtual int getID() const { return ID; }
    virtual void setID(int id) { ID = id; }
    virtual int getINDEX() const { return INDEX; }
    virtual void setINDEX(int index) { INDEX = index; }

    // Swaps the shown frame; a null frame keeps the current one.
    void showFrame(eng::SpriteFrame* frame);
    // The symbol's own height, used by the strip's wrap-around.
    float symbolHeight() const { return getContentSize().height; }

protected:
    int ID = 0;
    int INDEX = 0;
};
