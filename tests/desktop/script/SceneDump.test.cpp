// The JSON dump: what each kind of node tells about itself, frame names
// found back from loaded sheets, and a menu tap's effect showing up.
#include "desktop/script/SceneDump.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DemoArt.h"
#include "TestSupport.h"
#include "desktop/host/BuiltinFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/PngImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using Json = std::unique_ptr<cJSON, void (*)(cJSON*)>;

Json parse(const std::string& text) {
    // The result owns the whole tree, so the node pointers that find() returns are good only while
    // it lives. Text that does not parse gives an empty pointer.
    return Json(cJSON_Parse(text.c_str()), cJSON_Delete);
}

// The first node object (depth first) whose "name" is name.
const cJSON* find(const cJSON* node, const std::string& name) {
    const cJSON* n = cJSON_GetObjectItemCaseSensitive(node, "name");
    if (cJSON_IsString(n) && name == n->valuestring) return node;
    const cJSON* child = nullptr;
    // A node without "children" ends the search here, because cJSON's loop runs zero times over a
    // null array.
    cJSON_ArrayForEach(child, cJSON_GetObjectItemCaseSensitive(node, "children")) {
        if (const cJSON* hit = find(child, name)) return hit;
    }
    return nullptr;
}

std::string text(const cJSON* node, const char* key) {
    const cJSON* v = cJSON_GetObjectItemCaseSensitive(node, key);
    // Tells a JSON null from a key that is missing or of another type: the first reads as "null",
    // the second as "?".
    return cJSON_IsString(v) ? v->valuestring : cJSON_IsNull(v) ? "null" : "?";
}

double num(const cJSON* node, const char* key, int index = -1) {
    const cJSON* v = cJSON_GetObjectItemCaseSensitive(node, key);
    // With an index the key is read as an array, such as x and y of "position"; the default -1
    // reads the value itself.
    if (index >= 0) v = cJSON_GetArrayItem(v, index);
    // A missing or non-numeric value becomes a number that no test here expects, so the comparison
    // fails and prints it.
    return cJSON_IsNumber(v) ? v->valuedouble : -12345;
}

// A key that is missing reads as false, just like one that is false.
bool flag(const cJSON* node, const char* key) {
    return cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(node, key));
}

// Adds nothing to Sprite; it is there so that the node's own class and the engine kind it is based
// on have different names in the dump.
class TwoPartSprite : public eng::Sprite {};

class SceneDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        // The Director is reset before the frames and textures are dropped, so its scene goes
        // before what the sprites show.
        eng::Director::instance().resetForTests();
        eng::SpriteFrameCache::instance().removeSpriteFrames();
        eng::TextureCache::instance().removeAllTextures();
    }
    // A sheet "dice.plist" with frames dice_one and dice_two on dice.png.
    void writeSheet() {
        eng::RgbaImage img;
        img.width = 64;
        img.height = 32;
        // Opaque white throughout; the tests look at names and sizes, not at colours.
        img.pixels.assign(64 * 32 * 4, 255);
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("dice.png"), eng::encodePng(img)));
        // The two frames split the 64 by 32 image into a left and a right half of 32 by 32.
        // Rectangles are written {{x,y},{width,height}}.
        const char* plist =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
            "<key>frames</key><dict>\n"
            "<key>dice_one</key><dict><key>frame</key><string>{{0,0},{32,32}}</string></dict>\n"
            "<key>dice_two</key><dict><key>frame</key><string>{{32,0},{32,32}}</string></dict>\n"
            "</dict>\n<key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>dice.png</string></dict>\n</dict></plist>\n";
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("dice.plist"), plist));
        ASSERT_TRUE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile(dir.file("dice.plist")));
    }
    testing_support::TempDir dir;
    eng::Scene* scene = nullptr;
};

TEST_F(SceneDumpTest, EachNodeTellsTypeGeometryStateTextAndFrame) {
    writeSheet();
    auto* die = eng::createNode<TwoPartSprite>();
    // createNode() makes the subclass, and the frame is then set through the initializer it
    // inherits from Sprite.
    die->initWithSpriteFrameName("dice_two");
    die->setName("reel1");
    die->setPosition(eng::Vec2(100, 200));
    die->setRotation(30);
    scene->addChild(die, 2);
    // A texture that belongs to no sheet, so this sprite has a texture name but no frame name to
    // report.
    desktop::makeSolidTexture("plain_tile", 10, 10, eng::Color4B(1, 2, 3, 255));
    auto* plain = eng::Sprite::create("plain_tile");
    plain->setName("plain");
    plain->setVisible(false);
    scene->addChild(plain, 1);
    auto* label = eng::LabelBMFont::create("120", desktop::writeBuiltinFont(dir.path()));
    label->setName("wonLabel");
    scene->addChild(label, 4);
    auto* on = eng::MenuItemImage::createWithFrameNames("dice_one", "", "", nullptr);
    on->setName("spinItem");
    on->setPosition(eng::Vec2(40, 50));
    auto* off = eng::MenuItemImage::createWithFrameNames("dice_one", "", "", nullptr);
    off->setName("lineItem");
    // This item is disabled and selected, the other enabled and not selected, so a dump that mixed
    // up the two flags would fail.
    off->setEnabled(false);
    off->setSelected(true);
    auto* menu = eng::Menu::create({on, off});
    menu->setName("menu");
    menu->setPosition(eng::Vec2(10, 20));
    scene->addChild(menu, 3);

    Json root = parse(desktop::dumpSceneJson(scene));
    ASSERT_TRUE(root);
    EXPECT_EQ(text(root.get(), "type"), "Scene");

    const cJSON* reel = find(root.get(), "reel1");
    ASSERT_TRUE(reel);
    // Searched for and not compared, because the class sits in an unnamed namespace and its full
    // type name holds more than the class name.
    EXPECT_NE(text(reel, "type").find("TwoPartSprite"), std::string::npos);
    EXPECT_EQ(text(reel, "kind"), "Sprite");
    EXPECT_EQ(text(reel, "frame"), "dice_two");
    // The sheet was loaded by its full path, yet the dump gives just the file name, which does not
    // change with the temporary directory.
    EXPECT_EQ(text(reel, "texture"), "dice.png");
    EXPECT_EQ(num(reel, "position", 0), 100);
    // Index 1 is the height, 32, as given by the frame's rectangle.
    EXPECT_EQ(num(reel, "contentSize", 1), 32);
    EXPECT_EQ(num(reel, "zOrder"), 2);
    EXPECT_EQ(num(reel, "rotation"), 30);
    EXPECT_TRUE(flag(reel, "visible"));

    const cJSON* p = find(root.get(), "plain");
    ASSERT_TRUE(p);
    // The key must be present with a JSON null; leaving it out would read as "?".
    EXPECT_EQ(text(p, "frame"), "null");
    EXPECT_EQ(text(p, "texture"), "plain_tile");
    EXPECT_FALSE(flag(p, "visible"));

    const cJSON* l = find(root.get(), "wonLabel");
    ASSERT_TRUE(l);
    EXPECT_EQ(text(l, "kind"), "LabelBMFont");
    EXPECT_EQ(text(l, "text"), "120");

    const cJSON* spin = find(root.get(), "spinItem");
    const cJSON* line = find(root.get(), "lineItem");
    ASSERT_TRUE(spin && line);
    EXPECT_EQ(text(spin, "kind"), "MenuItemImage");
    EXPECT_TRUE(flag(spin, "enabled"));
    EXPECT_FALSE(flag(spin, "selected"));
    EXPECT_FALSE(flag(line, "enabled"));
    EXPECT_TRUE(flag(line, "selected"));
    // The anchor in design space: the menu's offset plus the item's position.
    EXPECT_EQ(num(spin, "worldPosition", 0), 50);
    // The menu is at 10,20 and the item at 40,50, so the item lies at 50,70 in the scene.
    EXPECT_EQ(num(spin, "worldPosition", 1), 70);
    EXPECT_TRUE(flag(find(root.get(), "menu"), "enabled"));
}

TEST_F(SceneDumpTest, NoSceneDumpsNull) {
    // The dump ends with a newline even when there is no scene, and the text is still valid JSON.
    EXPECT_EQ(desktop::dumpSceneJson(nullptr), "null\n");
}

}  // namespace
