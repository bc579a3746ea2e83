/*
 * Draws a layer as one solid quad the size of its content. The fill is kept in the node's own
 * colour and opacity, which setColor4B sets together and draw joins again.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

LayerColor* LayerColor::create(Color4B color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = createNode<LayerColor>();
    if (!layer) return nullptr;
    layer->setColor4B(color);
    layer->setContentSize(Size(width, height));
    return layer;
}

void LayerColor::setColor4B(Color4B color) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) {
    Size s = getContentSize();
    if (opacity == 0 || s.width <= 0 || s.height <= 0) return;
    DrawQuad q;
    // The corners go row by row, not round the edge: (0, 0), (w, 0), (0, h), (w, h).
    q.corners[0] = world.apply(Vec2(0, 0));
    q.corners[1] = world.apply(Vec2(s.width, 0));
    q.corners[2] = world.apply(Vec2(0, s.height));
    q.corners[3] = world.apply(Vec2(s.width, s.height));
    // Alpha comes from the opacity argument, not from the node's own value.
    q.color = Color4B(getColor(), opacity);
    renderer.drawSolidQuad(q);
}

}  // namespace eng
