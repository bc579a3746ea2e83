// Frames drawn by SDL's software renderer: pixels at known points of a scene
// with a sprite turned by an action, a coloured label and a dimmed colour
// layer.
#include "desktop/presenter/OffscreenFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoArt.h"
#include "TestSupport.h"
#include "desktop/host/BuiltinFont.h"
#include "desktop/presenter/SdlTextureSlots.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/LayerColor.h"
#include "engine/PngImage.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/TextureCache.h"

using desktop::OffscreenFrame;
using eng::Color4B;
using eng::Vec2;

namespace {

// Draws small scene trees into memory with SDL's software renderer and reads single pixels back.
// The fixture starts a new 480 x 800 scene for each test; a test makes solid textures, adds nodes,
// runs the main loop if an action has to advance, then calls draw() and compares colours. The
// director and the texture cache are shared by the process, so both are cleared afterwards. Nodes
// count y from the bottom and pixels from the top; at() converts between the two.
const eng::Size kDesign(480, 800);

class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(kDesign);
        scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::instance().resetForTests();
        // Tests reuse texture names such as t_white, so the cache is emptied and each test works
        // with the textures it made itself.
        eng::TextureCache::instance().removeAllTextures();
    }
    // The pixel under a design point (origin bottom left) in a 480 x 800 frame.
    static Color4B at(const OffscreenFrame& f, float x, float y) {
        // Design point (120, 640) is pixel column 120, row 800 - 640 = 160. This holds only for
        // frames of the design size; tests with other frame sizes work out their pixels
        // themselves.
        return f.pixel(int(x), int(kDesign.height - y));
    }
    eng::Scene* scene = nullptr;
};

// Alpha is not compared. Solid colours are checked with tolerance 0, blended ones with 2 to allow
// for rounding.
void expectNear(Color4B got, Color4B want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(OffscreenTest, RotatedSpriteLabelAndDimmedLayerLandWhereTheTreeSays) {
    desktop::makeSolidTexture("t_white", 4, 4, Color4B(255, 255, 255, 255));
    desktop::makeSolidTexture("t_red", 100, 20, Color4B(255, 0, 0, 255));
    testing_support::TempDir dir;
    std::string font = desktop::writeBuiltinFont(dir.path());
    ASSERT_FALSE(font.empty());

    auto* backdrop = eng::LayerColor::create(Color4B(255, 255, 255, 255));
    scene->addChild(backdrop, 0);
    // 100 x 20, turned 90 degrees clockwise about its centre at (120, 600) by
    // an action over the frames below: it stands 20 wide and 100 tall.
    auto* bar = eng::Sprite::create("t_red");
    bar->setPosition(Vec2(120, 600));
    bar->runAction(eng::RotateBy::create(0.25f, 90));
    scene->addChild(bar, 1);
    // A label in green inside a scaled parent: nested transforms.
    auto* holder = eng::Node::create();
    holder->setPosition(Vec2(240, 400));
    holder->setScale(2);
    scene->addChild(holder, 1);
    auto* label = eng::LabelBMFont::create("HI", font);
    label->setColor(eng::Color3B(0, 200, 0));
    holder->addChild(label);
    // A dimmer over the bottom 200 points at half opacity.
    auto* dimmer = eng::LayerColor::create(Color4B(0, 0, 0, 128), 480, 200);
    scene->addChild(dimmer, 2);

    // The turn takes 0.25 seconds, which is 15 frames of 1/60; twenty frames finish it with some
    // to spare.
    for (int i = 0; i < 20; ++i) eng::Director::instance().mainLoop(1.0f / 60);
    ASSERT_FLOAT_EQ(bar->getRotation(), 90);
    OffscreenFrame frame(480, 800);
    ASSERT_TRUE(frame.ok());
    frame.draw(scene, kDesign);

    // The standing bar covers x 110 to 130 and y 550 to 650; unturned it would cover x 70 to 170
    // and y 590 to 610. So (120, 640) is red only after the turn, and (160, 600) only without it.
    expectNear(at(frame, 120, 640), Color4B(255, 0, 0, 255), 0, "inside the standing bar");
    expectNear(at(frame, 120, 560), Color4B(255, 0, 0, 255), 0, "inside the standing bar, lower half");
    expectNear(at(frame, 160, 600), Color4B(255, 255, 255, 255), 0, "where the bar would lie unturned");
    // Black at 128 of 255 leaves 255 * 127 / 255 = 127 of the white below.
    expectNear(at(frame, 40, 100), Color4B(127, 127, 127, 255), 2, "white under the half dimmer");
    expectNear(at(frame, 40, 300), Color4B(255, 255, 255, 255), 0, "above the dimmer");

    // The label: green glyph pixels inside its scaled box, none outside.
    eng::Size s = label->getContentSize();
    ASSERT_GT(s.width, 0);
    int green = 0, strayGreen = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 480; ++x) {
            Color4B c = frame.pixel(x, y);
            // Only pixels of the exact label colour count; edge pixels blended with the white
            // backdrop fall into neither group.
            if (c.r == 0 && c.g == 200 && c.b == 0) {
                // The half pixel moves the measurement to the pixel's centre, and 800 - y turns
                // the row into design height before the distance to the label's centre at (240,
                // 400) is taken.
                float dx = std::abs(float(x) + 0.5f - 240), dy = std::abs(800 - float(y) - 0.5f - 400);
                (dx <= s.width + 1 && dy <= s.height + 1 ? green : strayGreen)++;
            }
        }
    }
    // Without a minimum of green pixels, a label that was not drawn at all would also pass the
    // stray check.
    EXPECT_GT(green, 50);
    EXPECT_EQ(strayGreen, 0);

    // The saved PNG holds the same pixels.
    std::string png = dir.file("frame.png");
    std::string error;
    ASSERT_TRUE(frame.savePng(png, &error)) << error;
    std::string bytes;
    ASSERT_TRUE(eng::FileUtils::readFile(png, bytes));
    eng::RgbaImage img;
    ASSERT_TRUE(eng::decodePng(bytes, img, &error)) << error;
    ASSERT_EQ(img.width, 480u);
    ASSERT_EQ(img.height, 800u);
    // The same point as the first bar check, now in the decoded file: row 160, column 120, four
    // bytes per pixel, with the top row first.
    const uint8_t* p = &img.pixels[(size_t(800 - 640) * 480 + 120) * 4];
    EXPECT_EQ(p[0], 255);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
}

TEST_F(OffscreenTest, OpacityTintAndPremultipliedTexturesBlendAlike) {
    desktop::makeSolidTexture("t_white", 4, 4, Color4B(255, 255, 255, 255));
    scene->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255)), 0);
    // The same half-transparent red, once stored straight, once premultiplied.
    desktop::makeSolidTexture("t_half_red", 40, 40, Color4B(255, 0, 0, 128));
    eng::RgbaImage pm;
    pm.width = pm.height = 40;
    pm.premultiplied = true;
    pm.pixels.resize(40 * 40 * 4);
    // Premultiplied red is 255 * 128 / 255 = 128, stored beside alpha 128. Green and blue stay at
    // the zero that resize gave them.
    for (size_t i = 0; i < pm.pixels.size(); i += 4) pm.pixels[i] = 128, pm.pixels[i + 3] = 128;
    eng::TextureCache::instance().addTexture("t_half_red_pm",
                                             eng::Texture2D::createWithImage(pm, "t_half_red_pm"));
    auto* straight = eng::Sprite::create("t_half_red");
    straight->setPosition(Vec2(100, 100));
    scene->addChild(straight, 1);
    auto* premultiplied = eng::Sprite::create("t_half_red_pm");
    premultiplied->setPosition(Vec2(200, 100));
    scene->addChild(premultiplied, 1);
    // A white sprite tinted blue at opacity 64, inside a parent at half opacity.
    auto* parent = eng::Node::create();
    parent->setOpacity(128);
    scene->addChild(parent, 1);
    auto* tinted = eng::Sprite::create("t_white");
    tinted->setScale(10);
    tinted->setColor(eng::Color3B(0, 0, 255));
    tinted->setPosition(Vec2(300, 100));
    parent->addChild(tinted);

    OffscreenFrame frame(480, 800);
    frame.draw(scene, kDesign);
    // Red stays at 255, while green and blue keep 255 * 127 / 255 = 127 of the white. If the
    // premultiplied copy were multiplied by its alpha again, its red would come out too dark.
    expectNear(at(frame, 100, 100), Color4B(255, 127, 127, 255), 2, "straight half red over white");
    expectNear(at(frame, 200, 100), Color4B(255, 127, 127, 255), 2, "premultiplied half red over white");
    // The sprite sets no opacity of its own, so the parent's 128 must reach it: blue stays at 255,
    // and red and green fall to 127.
    expectNear(at(frame, 300, 100), Color4B(127, 127, 255, 255), 2, "blue tint at cascaded half opacity");
}

TEST_F(OffscreenTest, ChangedPixelsAreUploadedAgainAndCopiesDieWithTheirRenderer) {
    eng::Texture2D* tex = desktop::makeSolidTexture("t_swap", 32, 32, Color4B(255, 0, 0, 255));
    // The sprite is drawn through a batch node, so this path too has to notice that the pixels of
    // its texture changed.
    auto* batch = eng::SpriteBatchNode::createWithTexture(tex);
    scene->addChild(batch);
    auto* sprite = eng::Sprite::createWithTexture(tex);
    sprite->setPosition(Vec2(50, 50));
    batch->addChild(sprite);
    {
        OffscreenFrame frame(480, 800);
        frame.draw(scene, kDesign);
        expectNear(at(frame, 50, 50), Color4B(255, 0, 0, 255), 0, "first upload");
        OffscreenFrame second(240, 400);  // another renderer keeps its own copy
        second.draw(scene, kDesign);
        // One texture drawn by two renderers makes two copies.
        EXPECT_EQ(desktop::liveSdlTextureCopies(), 2u);
        // This frame is half the design size each way, so design point (50, 50) lies at column 25,
        // 25 rows up from the bottom.
        EXPECT_EQ(second.pixel(25, 400 - 25).r, 255);

        eng::RgbaImage blue;
        blue.width = blue.height = 32;
        blue.pixels.assign(32 * 32 * 4, 0);
        for (size_t i = 0; i < blue.pixels.size(); i += 4) blue.pixels[i + 2] = 255, blue.pixels[i + 3] = 255;
        // The texture object stays the same and only its pixels change, so a copy looked up by the
        // object alone would still be red.
        tex->updateImage(blue);
        frame.draw(scene, kDesign);
        expectNear(at(frame, 50, 50), Color4B(0, 0, 255, 255), 0, "after updateImage");
    }
    // Both frames ended with the block above. Their copies must be gone although the texture
    // itself is still in use by the scene.
    EXPECT_EQ(desktop::liveSdlTextureCopies(), 0u);
}

TEST_F(OffscreenTest, ExactFitStretchesEachAxisOnItsOwn) {
    desktop::makeSolidTexture("t_green", 48, 80, Color4B(0, 255, 0, 255));
    scene->addChild(eng::LayerColor::create(Color4B(0, 0, 0, 255)), 0);
    auto* s = eng::Sprite::create("t_green");
    // With the anchor in the corner the whole sprite lies inside the frame, growing right and up
    // from the origin.
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(Vec2(0, 0));  // the bottom-left tenth of the design area
    scene->addChild(s, 1);
    // The scale is 960 / 480 = 2 across and 400 / 800 = 0.5 upwards. Column 90 is inside the 96
    // pixel width and column 100 outside; 35 rows up is inside the 40 pixel height and 45 outside.
    OffscreenFrame wide(960, 400);
    wide.draw(scene, kDesign);
    EXPECT_EQ(wide.pixel(90, 400 - 35).g, 255);  // 96 x 40 pixels in the wide frame
    EXPECT_EQ(wide.pixel(100, 400 - 35).g, 0);
    EXPECT_EQ(wide.pixel(90, 400 - 45).g, 0);
}

}  // namespace
