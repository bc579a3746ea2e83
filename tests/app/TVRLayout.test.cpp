/*
 * Builds small node trees from tables of rows and checks them node by node, then checks the
 * placing arithmetic on its own. expand() fills the {letter} parts of a name from a word list, and
 * build() applies the same words to row names and position names. The built result then hands
 * nodes back by their expanded names, which is how the tests reach them.
 */
#include "app/TVRLayout.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "app/TVRNodes.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "rules/RulesTestSupport.h"

namespace {

using namespace TVRLayout;

struct Layout : ::testing::Test {
    rules_test::ShippedAssets assets;
    // Runs before the assets member is destroyed, so the nodes released by the drain go while it
    // still exists.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

TEST_F(Layout, WordsFillNamesAndUnknownOnesStay) {
    const Words w = {{'p', "play1"}, {'m', "classic"}};
    EXPECT_EQ(expand("{p}_bg_{m}", w), "play1_bg_classic");
    EXPECT_EQ(expand("{x}_{p}", w), "{x}_play1");
    // Without a closing brace there is no complete name to look up, so the text stays as written.
    EXPECT_EQ(expand("{p", w), "{p");
    EXPECT_EQ(expand("", w), "");
}

// One table, built for two sets of flags: rows go to earlier rows or to named
// children of the root, with their z-order, starting text and visibility.
TEST_F(Layout, RowsBuildInOrderUnderTheirParentsForTheirFlags) {
    const Row rows[] = {
        sprite("{m}Back", "homepage_bg_desk_normal", kCentre).in("batch"),
        menu("menu", 3),
        item("okItem", "common_btn_yes_normal", "common_btn_yes_selected", "{m}_btn_spin", "menu"),
        item("lineItem", "common_btn_no_normal", "", "{m}_btn_line", "menu").only(2),
        label("meter", "font_digit26", "0", eng::Color3B(1, 2, 3), "{m}_label_won").z_(4).hiddenAtFirst(),
    };
    // The row marked only(2) is left out for flags 1 and built for flags 2, so the menu holds one
    // item, then two.
    for (unsigned flags : {1u, 2u}) {
        SCOPED_TRACE(flags);
        eng::Layer* root = eng::Layer::create();
        eng::Node* batch = eng::Node::create();
        batch->setName("batch");
        root->addChild(batch);
        testing_support::LogCapture quiet;  // the sheets are not loaded
        // With m as "animal", "{m}Back" becomes "animalBack"; the last argument replaces the
        // meter's starting "0" with "120".
        const Built b = build(root, rows, flags, {{'m', "animal"}}, {{"meter", "120"}});
        ASSERT_NE(b.node("animalBack"), nullptr);
        EXPECT_EQ(b.node("animalBack")->getParent(), batch);
        const eng::Size win = eng::Director::instance().getWinSize();
        EXPECT_EQ(b.node("animalBack")->getPosition(), eng::Vec2(win.width / 2, win.height / 2));
        eng::Menu* m = b.menu("menu");
        EXPECT_EQ(m->getParent(), root);
        EXPECT_EQ(m->getLocalZOrder(), 3);
        EXPECT_EQ(m->getPosition(), eng::Vec2());
        int pressed = 0;
        eng::MenuItemImage* ok = b.item("okItem", [&](eng::MenuItem*) { ++pressed; });
        EXPECT_EQ(ok->getParent(), m);
        EXPECT_EQ(ok->getPosition(), TVRNodes::position("animal_btn_spin"));
        ok->activate();
        EXPECT_EQ(pressed, 1);
        EXPECT_EQ(b.node("lineItem") != nullptr, flags == 2);
        EXPECT_EQ(m->getChildrenCount(), flags == 2 ? 2u : 1u);
        eng::LabelBMFont* meter = b.label("meter");
        EXPECT_EQ(meter->getString(), "120");
        EXPECT_EQ(meter->getColor(), eng::Color3B(1, 2, 3));
        EXPECT_EQ(meter->getLocalZOrder(), 4);
        EXPECT_FALSE(meter->isVisible());
        EXPECT_EQ(b.node("nothing"), nullptr);
    }
}

// Where each placing puts a 40 x 20 node of anchor (0.5, 0.5) at scale 0.5
// (drawn 20 x 10) for the point (100, 300), inside a 200 x 500 parent through
// a menu at (0, 0).
TEST_F(Layout, PlacingsAlignTheDrawnEdges) {
    // The drawn half size is 10 x 5. Putting the right edge on x = 100 moves the centre to 100 -
    // 10 = 90; the bottom edge on y = 300 gives 305 and the top edge 295. Edge flags combine, one
    // for each axis.
    const struct {
        unsigned how;
        eng::Vec2 at;
    } cases[] = {
        {kAnchor, {100, 300}},
        {kRightEdge, {90, 300}},
        {kBottomEdge, {100, 305}},
        {kTopEdge, {100, 295}},
        {kRightEdge | kBottomEdge, {90, 305}},
        {kFromTop, {100, eng::Director::instance().getWinSize().height - 300}},
        {kFromParentTop, {100, 200}},
        {kFromParentTop | kRightEdge | kTopEdge, {90, 195}},
    };
    eng::Node* parent = eng::Node::create();
    parent->setContentSize(eng::Size(200, 500));
    eng::Menu* m = eng::Menu::create();
    parent->addChild(m);
    for (const auto& c : cases) {
        eng::Node* n = eng::Node::create();
        n->setContentSize(eng::Size(40, 20));
        n->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        n->setScale(0.5f);
        m->addChild(n);
        // The node joins the menu first because kFromParentTop needs a height to measure from: the
        // menu's parent is 500 high, so 500 - 300 = 200, and with kTopEdge 200 - 5 = 195.
        place(n, eng::Vec2(100, 300), c.how);
        EXPECT_EQ(n->getPosition(), c.at) << c.how;
    }
}

}  // namespace
