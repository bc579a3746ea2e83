/*
 * Builds node trees from constant row tables. build walks the rows in order, fills in the words,
 * has create make the node, applies name, scale and label settings, attaches the node to its
 * parent and only then positions it. The order matters: edge placement needs the final size, and a
 * parent-relative point needs the parent. Built remembers the nodes as plain pointers without
 * retaining them, so its lookups hold only while the nodes live.
 */
#include "app/TVRLayout.h"

#include <cassert>
#include <cstring>

#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace TVRLayout {

namespace {

eng::Node* create(const Row& row, const Words& words) {
    const std::string image = expand(row.image, words);
    switch (row.kind) {
        case Kind::Sprite:
            return TVRNodes::sprite(image);
        case Kind::FileSprite:
            return TVRNodes::spriteFromFile(image);
        case Kind::PlainFile:
            return eng::Sprite::create(image);
        case Kind::Label:
            // Label rows reuse two fields: selected holds the starting text and image the font.
            return TVRNodes::label(expand(row.selected, words), image);
        case Kind::Item:
            return TVRNodes::item(image, expand(row.selected, words), expand(row.disabled, words), nullptr);
        case Kind::FileItem:
            return eng::MenuItemImage::createWithFiles(image, expand(row.selected, words), "", nullptr);
        case Kind::Button:
            return eng::Button::create(image, expand(row.selected, words), expand(row.disabled, words));
        case Kind::Menu:
            return eng::Menu::create();
    }
    return nullptr;
}

// The node whose top a kFromParentTop point counts from: menus at (0, 0) pass it through.
const eng::Node* topReference(const eng::Node* parent) {
    // Climbs past menus until a node that is no menu, or a menu without a parent, so an item in a
    // menu measures from the top of what holds the menu.
    while (parent && dynamic_cast<const eng::Menu*>(parent) && parent->getParent())
        parent = parent->getParent();
    return parent;
}

}  // namespace

std::string expand(const char* pattern, const Words& words) {
    std::string out;
    for (const char* c = pattern; *c; ++c) {
        // Testing c[1] first keeps the read of c[2] inside the string. With p = "play1", "{p}_bg"
        // gives "play1_bg": the += 2 and the loop's own step pass the three characters. For an
        // unknown word only the brace is copied here, and the rest follows as ordinary text.
        if (c[0] == '{' && c[1] && c[2] == '}') {
            bool found = false;
            for (const auto& w : words)
                if (w.first == c[1]) {
                    out += w.second;
                    found = true;
                    break;
                }
            if (found) {
                c += 2;
                continue;
            }
        }
        out += *c;
    }
    return out;
}

eng::Node* Built::node(const std::string& name) const {
    // The first match wins, so of two rows with the same expanded name the later one cannot be
    // reached here.
    for (const auto& n : nodes_)
        if (n.first == name) return n.second;
    return nullptr;
}

namespace {
template <class T>
T* as(const Built& built, const std::string& name) {
    // With asserts compiled out, a wrong name or kind comes back as null.
    T* t = dynamic_cast<T*>(built.node(name));
    assert(t && "TVRLayout: the table built no node of this name and kind; check the row's name");
    return t;
}
}  // namespace

eng::Sprite* Built::sprite(const std::string& name) const {
    return as<eng::Sprite>(*this, name);
}

eng::LabelBMFont* Built::label(const std::string& name) const {
    return as<eng::LabelBMFont>(*this, name);
}

eng::Menu* Built::menu(const std::string& name) const {
    return as<eng::Menu>(*this, name);
}

eng::Button* Built::button(const std::string& name) const {
    return as<eng::Button>(*this, name);
}

eng::MenuItemImage* Built::item(const std::string& name, eng::MenuItem::Callback press) const {
    eng::MenuItemImage* i = as<eng::MenuItemImage>(*this, name);
    if (i && press) i->setCallback(std::move(press));
    return i;
}

// The y flip comes first, then the edge shifts, which use the drawn size and the anchor. In a
// window 480 high, y 30 with kFromTop gives 450; adding kTopEdge for a node 40 high with anchor
// 0.5 gives 430. Without a parent, kFromParentTop changes nothing.
void place(eng::Node* node, eng::Vec2 point, unsigned how) {
    const eng::Size s(node->getContentSize().width * node->getScaleX(),
                      node->getContentSize().height * node->getScaleY());
    const eng::Vec2 anchor = node->getAnchorPoint();
    float x = point.x, y = point.y;
    if (how & kFromTop) y = eng::Director::instance().getWinSize().height - y;
    if (how & kFromParentTop)
        if (const eng::Node* top = topReference(node->getParent())) y = top->getContentSize().height - y;
    if (how & kRightEdge) x -= s.width * (1 - anchor.x);
    if (how & kBottomEdge) y += s.height * anchor.y;
    if (how & kTopEdge) y -= s.height * (1 - anchor.y);
    node->setPosition(x, y);
}

Built build(eng::Node* root, const Row* rows, size_t count, unsigned flags, const Words& words,
            const Texts& texts) {
    Built built;
    for (size_t i = 0; i < count; ++i) {
        const Row& row = rows[i];
        // With when = 2, flags 3 builds the row and flags 1 skips it. A skipped row is not
        // recorded, so later rows cannot find it as their parent through built.
        if (row.when != 0 && (row.when & flags) == 0) continue;
        const std::string name = expand(row.name, words);
        eng::Node* parent = root;
        if (row.parent[0]) {
            const std::string p = expand(row.parent, words);
            parent = built.node(p);
            // Rows of this build take precedence over children the root already had.
            if (!parent) parent = root->getChildByName(p);
            assert(parent && "TVRLayout: a row's parent must be an earlier row or a named child of the root");
            if (!parent) {
                eng::log("LAYOUT: no parent \"%s\" for \"%s\"; built on the root", p.c_str(), name.c_str());
                parent = root;
            }
        }
        eng::Node* n = create(row, words);
        n->setName(name);
        if (row.scale != 1.0f) n->setScale(row.scale);
        auto* label = dynamic_cast<eng::LabelBMFont*>(n);
        if (label) {
            // Looked up by the expanded name; the text must be in before place measures the label.
            auto text = texts.find(name);
            if (text != texts.end()) label->setString(text->second);
            if (row.coloured) label->setColor(row.colour);
            if (row.fit[0]) label->setMaxWidth(TVRNodes::position(expand(row.fit, words)).x);
        }
        if (row.hidden) n->setVisible(false);
        parent->addChild(n, row.z);
        if (row.kind == Kind::Menu) {
            // At the origin, the menu's items keep the coordinates of the menu's own parent; the
            // row's position key is not read.
            n->setPosition(0, 0);
        } else if (std::strcmp(row.at, kCentre) == 0) {
            const eng::Size win = eng::Director::instance().getWinSize();
            n->setPosition(win.width / 2, win.height / 2);
        } else if (row.at[0]) {
            place(n, TVRNodes::position(expand(row.at, words)), row.place);
        }
        built.add(name, n);
    }
    return built;
}

}  // namespace TVRLayout
