#pragma once
// Groups sprites of one texture (a sheet) under one node, drawn in child
// order. The capacity is a size hint, not a limit. A child showing another
// texture still draws, with one log line per batch.
#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace eng {

class SpriteBatchNode : public Node {
public:
    static constexpr int kDefaultCapacity = 29;
    // Autoreleased; a texture that can't be loaded gives an empty batch (and
    // a log line), never null.
    static SpriteBatchNode* create(const std::string& textureFile, int capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, int capacity = kDefaultCapacity);

    Texture2D* getTexture() const { return texture_.get(); }
    int getCapacity() const { return capacity_; }

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t opacity) override;

private:
    RefPtr<Texture2D> texture_;
    int capacity_ = kDefaultCapacity;
    bool warned_ = false;
};

}  // namespace eng
