/*
 * Makes engine nodes from logical names in two steps: the resource manager maps the name to a
 * frame or file name, then the frame cache or the file supplies the picture. A failed step logs
 * and falls back to an empty sprite, or leaves an existing sprite's frame alone.
 */
#include "app/TVRNodes.h"

#include "app/TVRResourceManager.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace TVRNodes {

namespace {

// The first call creates the shared manager, which reads both tables.
TVRResourceManager* names() {
    return TVRResourceManager::defaultResourceManager();
}

eng::SpriteFrame* frameOf(const std::string& logical) {
    std::string name = imageName(logical);
    if (name.empty()) return nullptr;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().findSpriteFrame(name);
    if (!frame)
        eng::log("NODES: no loaded sheet has frame \"%s\" (of \"%s\")", name.c_str(), logical.c_str());
    return frame;
}

// An empty name means the item has no such image, so it must yield null rather than a logged miss
// and an empty sprite.
eng::Sprite* spriteOrNull(const std::string& logical) {
    if (logical.empty()) return nullptr;
    return sprite(logical);
}

}  // namespace

std::string imageName(const std::string& logical) {
    eng::String* name = names()->getImageName(logical);
    if (!name) {
        eng::log("NODES: logical name \"%s\" has no mapping", logical.c_str());
        return std::string();
    }
    // Returned as a copy, so callers need not retain the table's string.
    return name->str();
}

eng::Sprite* sprite(const std::string& logical) {
    eng::SpriteFrame* frame = frameOf(logical);
    return frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
}

eng::Sprite* spriteFromFile(const std::string& logical) {
    std::string file = imageName(logical);
    return file.empty() ? eng::Sprite::create() : eng::Sprite::create(file);
}

void showFrame(eng::Sprite* target, const std::string& logical) {
    if (!target) return;
    if (eng::SpriteFrame* frame = frameOf(logical)) target->setSpriteFrame(frame);
}

eng::MenuItemImage* item(const std::string& normal, const std::string& selected, const std::string& disabled,
                         eng::MenuItem::Callback callback) {
    return eng::MenuItemImage::create(sprite(normal), spriteOrNull(selected), spriteOrNull(disabled),
                                      std::move(callback));
}

eng::LabelBMFont* label(const std::string& text, const std::string& fontLogical) {
    return eng::LabelBMFont::create(text, imageName(fontLogical));
}

eng::Vec2 position(const std::string& key) {
    eng::Vec2 at = names()->getItemPosition(key);
    // An absent key comes back as (0, 0), so that value serves as the sign of a miss.
    if (at.x == 0 && at.y == 0) eng::log("NODES: no item position \"%s\"", key.c_str());
    return at;
}

void placeRightEdge(eng::Node* label, eng::Vec2 at) {
    if (!label) return;
    // Shifts by half the drawn width, which suits a horizontally centred anchor: at.x 300, width
    // 80 and scale 0.5 put the node at 280. Call it again when the text changes, since the width
    // does too.
    label->setPosition(at.x - label->getContentSize().width * label->getScaleX() / 2, at.y);
}

}  // namespace TVRNodes
