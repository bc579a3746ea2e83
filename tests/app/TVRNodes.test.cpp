/*
 * Asks the node factories for names, sheets, positions and fonts that cannot be found, and checks
 * that callers still get a usable object or a zero position, with the missing name in the log.
 */
#include "app/TVRNodes.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "rules/RulesTestSupport.h"

namespace {

TEST(TVRNodes, MissingNamesFramesAndPositionsGiveEmptyNodesAndOneLine) {
    rules_test::ShippedAssets assets;
    testing_support::LogCapture log;
    eng::Sprite* s = TVRNodes::sprite("no_such_logical_name");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize().width, 0);
    EXPECT_TRUE(log.contains("no_such_logical_name"));
    // Cleared between steps so that a later check cannot be met by an earlier line.
    log.clear();
    // A mapped name whose sheet is not loaded.
    eng::Sprite* unloaded = TVRNodes::sprite("play4_btn_spin_normal");
    ASSERT_NE(unloaded, nullptr);
    EXPECT_TRUE(log.contains("play4_btn_spin_normal"));
    log.clear();
    EXPECT_EQ(TVRNodes::position("no_such_position"), eng::Vec2());
    EXPECT_TRUE(log.contains("no_such_position"));
    // Empty names for the other images leave the item without a selected image, yet the item
    // itself exists.
    eng::MenuItemImage* item = TVRNodes::item("nothing_here", "", "", nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    eng::LabelBMFont* label = TVRNodes::label("12", "no_font_name");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "12");
    eng::AutoreleasePool::current().drain();
}

}  // namespace
