#pragma once
// A screen's or dialog's nodes as one constant table, read by one builder:
// each row names the node (the owner's member name, shown in scene dumps),
// its logical image or font, its position key, z-order and parent. The owner
// keeps only what is behaviour: it binds its handlers to the built items and
// sets its starting states. Names, images and keys may hold "{x}" words the
// build fills in (a machine's prefixes: "{p}_bg_desk_normal" is
// "play1_bg_desk_normal" on Classic). Main thread only.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Geometry.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace TVRLayout {

enum class Kind : unsigned char {
    Sprite,      // a frame of a loaded sheet (logical image)
    FileSprite,  // a logical image's own file
    PlainFile,   // an image file named directly (no logical name)
    Label,       // a bitmap-font label (image: logical font, text: starting text)
    Item,        // a menu item of frames (image, selected, disabled); parent: its menu
    FileItem,    // a menu item of image files named directly
    Button,      // a button widget of image files named directly (image, pressed)
    Menu,        // a menu at (0, 0)
};

// How a row's point places the node (design points, origin bottom-left).
enum Place : unsigned {
    kAnchor = 0,               // the node's anchor on the point
    kRightEdge = 1u << 0,      // its right edge on the point's x (drawn width)
    kBottomEdge = 1u << 1,     // its bottom edge on the point's y
    kTopEdge = 1u << 2,        // its top edge on the point's y
    kFromTop = 1u << 3,        // the point's y counts down from the window's top
    kFromParentTop = 1u << 4,  // y counts down from the parent's top (a menu passes it to its own)
};

// Position key of the window's centre.
inline constexpr char kCentre[] = "@centre";

struct Row {
    Kind kind;
    const char* name;      // node name, the owner's member name
    const char* image;     // logical image, font (labels) or file name (Plain*)
    const char* selected;  // items: selected image; labels: starting text
    const char* disabled;  // items: disabled image ("" none)
    const char* at;        // position key, kCentre, or "" to leave the node where it was made
    unsigned place;        // Place flags
    int z;
    const char* parent;  // "" the root; else an earlier row or a named child of the root
    eng::Color3B colour;
    bool coloured;
    float scale;      // 1: as drawn
    const char* fit;  // labels: key whose x is the widest they may be drawn ("" no limit)
    bool hidden;      // built invisible
    unsigned when;    // 0: always built; otherwise only when (when & flags) != 0

    // Modifiers, so that rows read as one line each.
    constexpr Row z_(int order) const {
        Row n = *this;
        n.z = order;
        return n;
    }
    constexpr Row in(const char* parentName) const {
        Row n = *this;
        n.parent = parentName;
        return n;
    }
    constexpr Row only(unsigned flags) const {
        Row n = *this;
        n.when = flags;
        return n;
    }
    constexpr Row placed(unsigned how) const {
        Row n = *this;
        n.place = how;
        return n;
    }
    constexpr Row scaled(float s) const {
        Row n = *this;
        n.scale = s;
        return n;
    }
    constexpr Row fitting(const char* widthKey) const {
        Row n = *this;
        n.fit = widthKey;
        return n;
    }
    constexpr Row hiddenAtFirst() const {
        Row n = *this;
        n.hidden = true;
        return n;
    }
};

constexpr Row makeRow(Kind kind, const char* name, const char* image, const char* selected,
                      const char* disabled, const char* at) {
    return Row{kind, name,           image, selected, disabled, at,    kAnchor, 0,
               "",   eng::Color3B(), false, 1.0f,     "",       false, 0};
}
constexpr Row sprite(const char* name, const char* image, const char* at) {
    return makeRow(Kind::Sprite, name, image, "", "", at);
}
constexpr Row fileSprite(const char* name, const char* image, const char* at) {
    return makeRow(Kind::FileSprite, name, image, "", "", at);
}
constexpr Row plainFile(const char* name, const char* file, const char* at) {
    return makeRow(Kind::PlainFile, name, file, "", "", at);
}
constexpr Row label(const char* name, const char* font, const char* text, eng::Color3B colour,
                    const char* at) {
    Row n = makeRow(Kind::Label, name, font, text, "", at);
    n.colour = colour;
    n.coloured = true;
    return n;
}
constexpr Row item(const char* name, const char* normal, const char* selected, const char* at,
                   const char* menu, const char* disabled = "") {
    return makeRow(Kind::Item, name, normal, selected, disabled, at).in(menu);
}
constexpr Row fileItem(const char* name, const char* normal, const char* selected, const char* at,
                       const char* menu) {
    return makeRow(Kind::FileItem, name, normal, selected, "", at).in(menu);
}
constexpr Row button(const char* name, const char* normal, const char* pressed, const char* at) {
    return makeRow(Kind::Button, name, normal, pressed, normal, at);
}
constexpr Row menu(const char* name, int z) {
    return makeRow(Kind::Menu, name, "", "", "", "").z_(z);
}

// "{x}" words and their values.
using Words = std::vector<std::pair<char, std::string>>;
// Starting texts of labels by name, over the table's.
using Texts = std::map<std::string, std::string>;

// pattern with each "{x}" replaced by its word ("{x}" unknown: kept).
std::string expand(const char* pattern, const Words& words);

// The nodes one build made, by (expanded) name.
class Built {
public:
    // The node of that name; null when the table built none.
    eng::Node* node(const std::string& name) const;
    // The same, of a kind: a programmer error (asserted) when absent or not of it.
    eng::Sprite* sprite(const std::string& name) const;
    eng::LabelBMFont* label(const std::string& name) const;
    eng::Menu* menu(const std::string& name) const;
    eng::Button* button(const std::string& name) const;
    // The item, with its handler bound.
    eng::MenuItemImage* item(const std::string& name, eng::MenuItem::Callback press) const;

    void add(std::string name, eng::Node* node) { nodes_.emplace_back(std::move(name), node); }

private:
    std::vector<std::pair<std::string, eng::Node*>> nodes_;
};

// Builds the rows (those whose `when` meets flags) in order under root and
// returns them. Items have no handler until Built::item binds one.
Built build(eng::Node* root, const Row* rows, size_t count, unsigned flags = 0, const Words& words = {},
            const Texts& texts = {});
template <size_t N>
Built build(eng::Node* root, const Row (&rows)[N], unsigned flags = 0, const Words& words = {},
            const Texts& texts = {}) {
    return build(root, rows, N, flags, words, texts);
}

// Places node by a row's point and Place flags (again, after its text changed).
void place(eng::Node* node, eng::Vec2 point, unsigned how);

}  // namespace TVRLayout
