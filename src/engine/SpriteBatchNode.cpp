/*
 * Keeps a texture to compare its children against and draws nothing itself. The first direct child
 * sprite found with a different texture is logged, and warned_ then ends the checking for good.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace eng {

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, int capacity) {
    Texture2D* texture = TextureCache::instance().addImage(textureFile);  // logs when missing
    return createWithTexture(texture, capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    auto* batch = createNode<SpriteBatchNode>();
    batch->texture_ = texture;
    // A capacity of zero or less becomes 29.
    batch->capacity_ = capacity > 0 ? capacity : kDefaultCapacity;
    return batch;
}

void SpriteBatchNode::draw(Renderer&, const AffineTransform&, uint8_t) {
    // The children draw themselves (Node::visit); the batch only checks them.
    if (warned_ || !texture_) return;
    for (Node* child : getChildren()) {
        // Other node types and sprites without a frame pass unchecked, and deeper descendants are
        // not looked at.
        auto* sprite = dynamic_cast<Sprite*>(child);
        if (sprite && sprite->getTexture() && sprite->getTexture() != texture_.get()) {
            log("SpriteBatchNode: a child shows \"%s\", not the batch's \"%s\"",
                sprite->getTexture()->getName().c_str(), texture_->getName().c_str());
            warned_ = true;
            return;
        }
    }
}

}  // namespace eng
