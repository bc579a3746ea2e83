/*
 * Turns a tree of nodes into JSON text. A recursive walk builds one object per node: first the
 * fields common to nodes, then those its engine class adds, then the registered state, and last
 * the children. Each JSON value belongs to the object or array it was added to, so deleting the
 * root frees the whole tree. The state writer is a single function for the whole process and is
 * asked anew for each node of a dump.
 */
#include "desktop/script/SceneDump.h"

#include <cjson/cJSON.h>
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Button.h"
#include "engine/LabelBMFont.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace desktop {

namespace {

// Empty until setNodeStateWriter is called, so describe tests it before calling: an empty
// std::function throws.
NodeStateWriter& stateWriter() {
    static NodeStateWriter writer;
    return writer;
}

// "dir/name.png" -> "name.png".
std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A dynamic_cast accepts subclasses too, so a program's own class built on Layer gives "Layer". A
// new engine class must be tested before its base, or the base's name is returned for it.
const char* engineKind(eng::Node& n) {
    // Most derived engine classes first.
    if (dynamic_cast<eng::MenuItemImage*>(&n)) return "MenuItemImage";
    if (dynamic_cast<eng::MenuItem*>(&n)) return "MenuItem";
    if (dynamic_cast<eng::Menu*>(&n)) return "Menu";
    if (dynamic_cast<eng::LayerColor*>(&n)) return "LayerColor";
    if (dynamic_cast<eng::Layer*>(&n)) return "Layer";
    if (dynamic_cast<eng::Scene*>(&n)) return "Scene";
    if (dynamic_cast<eng::LabelBMFont*>(&n)) return "LabelBMFont";
    if (dynamic_cast<eng::SpriteBatchNode*>(&n)) return "SpriteBatchNode";
    if (dynamic_cast<eng::Sprite*>(&n)) return "Sprite";
    if (dynamic_cast<eng::Button*>(&n)) return "Button";
    return "Node";
}

// The caller owns the array until it adds it to an object. Floats widen to double, so 0.1f prints
// as about 0.1000000015.
cJSON* pair(float a, float b) {
    cJSON* arr = cJSON_CreateArray();
    cJSON_AddItemToArray(arr, cJSON_CreateNumber(a));
    cJSON_AddItemToArray(arr, cJSON_CreateNumber(b));
    return arr;
}

// "frame" is written for every sprite, as null when there is no frame or no name for it. "texture"
// appears only when the frame has one, and also for a frame without a name.
void addSprite(cJSON* obj, eng::Sprite& sprite) {
    eng::SpriteFrame* frame = sprite.getSpriteFrame();
    if (!frame) {
        cJSON_AddNullToObject(obj, "frame");
        return;
    }
    std::string name = eng::SpriteFrameCache::instance().nameOf(frame);
    if (name.empty()) {
        cJSON_AddNullToObject(obj, "frame");
    } else {
        cJSON_AddStringToObject(obj, "frame", name.c_str());
    }
    if (frame->getTexture()) {
        cJSON_AddStringToObject(obj, "texture", baseName(frame->getTexture()->getName()).c_str());
    }
}

cJSON* describe(eng::Node& n) {
    cJSON* obj = cJSON_CreateObject();
    cJSON_AddStringToObject(obj, "type", nodeTypeName(n).c_str());
    cJSON_AddStringToObject(obj, "kind", engineKind(n));
    cJSON_AddStringToObject(obj, "name", n.getName().c_str());
    cJSON_AddNumberToObject(obj, "tag", n.getTag());
    cJSON_AddItemToObject(obj, "position", pair(n.getPositionX(), n.getPositionY()));
    eng::Vec2 world = n.convertToWorldSpace(n.getAnchorPointInPoints());
    cJSON_AddItemToObject(obj, "worldPosition", pair(world.x, world.y));
    cJSON_AddItemToObject(obj, "contentSize", pair(n.getContentSize().width, n.getContentSize().height));
    cJSON_AddItemToObject(obj, "anchor", pair(n.getAnchorPoint().x, n.getAnchorPoint().y));
    cJSON_AddNumberToObject(obj, "zOrder", n.getLocalZOrder());
    cJSON_AddBoolToObject(obj, "visible", n.isVisible());
    cJSON_AddNumberToObject(obj, "opacity", n.getOpacity());
    // Rotation and scale are left out at 0 and 1, so a reader takes a missing key for the default.
    if (n.getRotation() != 0) cJSON_AddNumberToObject(obj, "rotation", n.getRotation());
    if (n.getScaleX() != 1 || n.getScaleY() != 1) {
        cJSON_AddItemToObject(obj, "scale", pair(n.getScaleX(), n.getScaleY()));
    }
    if (auto* label = dynamic_cast<eng::LabelBMFont*>(&n)) {
        cJSON_AddStringToObject(obj, "text", label->getString().c_str());
    }
    if (auto* sprite = dynamic_cast<eng::Sprite*>(&n)) addSprite(obj, *sprite);
    // A button's highlight is written as "selected", so scripts read buttons and menu items alike.
    // A menu has only "enabled".
    if (auto* item = dynamic_cast<eng::MenuItem*>(&n)) {
        cJSON_AddBoolToObject(obj, "enabled", item->isEnabled());
        cJSON_AddBoolToObject(obj, "selected", item->isSelected());
    } else if (auto* menu = dynamic_cast<eng::Menu*>(&n)) {
        cJSON_AddBoolToObject(obj, "enabled", menu->isEnabled());
    } else if (auto* button = dynamic_cast<eng::Button*>(&n)) {
        cJSON_AddBoolToObject(obj, "enabled", button->isEnabled());
        cJSON_AddBoolToObject(obj, "selected", button->isHighlighted());
    }
    if (stateWriter()) {
        // Parsed so that it nests as an object and not as a quoted string. Text that is no valid
        // JSON leaves "state" out.
        const std::string state = stateWriter()(n);
        if (!state.empty())
            if (cJSON* parsed = cJSON_Parse(state.c_str())) cJSON_AddItemToObject(obj, "state", parsed);
    }
    // Present for a leaf too, as an empty array.
    cJSON* children = cJSON_AddArrayToObject(obj, "children");
    for (eng::Node* child : n.getChildren()) cJSON_AddItemToArray(children, describe(*child));
    return obj;
}

}  // namespace

void setNodeStateWriter(NodeStateWriter writer) {
    stateWriter() = std::move(writer);
}

std::string nodeTypeName(const eng::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    // The demangled text comes from malloc, hence std::free as the deleter. If demangling fails,
    // the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Only a leading "eng::" goes: "eng::Sprite" becomes "Sprite", other namespaces stay.
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

std::string dumpSceneJson(eng::Node* root) {
    if (!root) return "null\n";
    cJSON* tree = describe(*root);
    // What the texture cache holds while this screen shows (memory goals).
    const eng::TextureCache& textures = eng::TextureCache::instance();
    // Added to the root object after its children, so the totals stand at its end.
    cJSON_AddNumberToObject(tree, "texturesLoaded", double(textures.count()));
    cJSON_AddNumberToObject(tree, "textureBytes", double(textures.bytes()));
    char* text = cJSON_Print(tree);
    // cJSON_Print returns null when it cannot allocate, and a std::string must not be built from
    // that.
    std::string out = text ? text : "null";
    cJSON_free(text);
    cJSON_Delete(tree);
    return out + "\n";
}

}  // namespace desktop
