#pragma once
// A layer filled with one colour (a dimmer behind a dialog). Its opacity is
// the fill's; like any node's it also reaches children that cascade, so a
// dialog's content goes beside the dimmer, not into it.
#include "engine/Layer.h"

namespace eng {

class LayerColor : public Layer {
public:
    // Autoreleased. Without a size the layer covers the design area.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    // Colour and opacity in one call.
    void setColor4B(Color4B color);

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;
};

}  // namespace eng
