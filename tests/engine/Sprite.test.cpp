/*
 * Runs sprites, batches, colour layers and frame animations through the real Director and checks
 * the quads that reach a recording renderer. SetUp writes a small sheet to a temporary directory,
 * loads it into the shared frame cache and starts an empty scene. Each test then adds nodes to
 * that scene, steps it with frame() and reads the recorded corners, texels and colours, or asks
 * the sprite which frame it shows. The caches and the Director are process-wide, so TearDown
 * empties them again.
 */
#include "engine/Sprite.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/ResourceFixtures.h"
#include "engine/Scene.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {
struct SpriteTest : ::testing::Test {
    TempDir dir;
    LogCapture logs;
    fixtures::RecordingRenderer renderer;
    Scene* scene = nullptr;
    // The search path has to be set before the sheet is loaded, because "icons.plist" is given
    // without its directory.
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
        fixtures::writeSheet(dir.path(), "icons",
                             {{"plain", "{{0,0},{16,8}}", "", false, ""},
                              {"trimmed", "{{16,0},{10,6}}", "{1,-2}", false, "{20,12}"},
                              {"turned", "{{32,0},{12,20}}", "", true, "{12,20}"}});
        SpriteFrameCache::instance().addSpriteFramesWithFile("icons.plist");
        Director::instance().resetForTests();
        Director::instance().setDesignResolution(Size(480, 800));
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        Director::instance().setRenderer(&renderer);
    }
    // The renderer is a member of the fixture, so it is still alive while the Director is being
    // reset here.
    void TearDown() override {
        Director::instance().resetForTests();
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
    }
    void frame(float dt = 1.0f / 60) { Director::instance().mainLoop(dt); }
};

// Fixes the corner order used throughout: bottom-left, bottom-right, top-left, top-right. It fits
// upright rectangles only.
void expectCorners(const DrawQuad& q, Vec2 bl, Vec2 tr) {
    EXPECT_EQ(q.corners[0], bl);
    EXPECT_EQ(q.corners[1], Vec2(tr.x, bl.y));
    EXPECT_EQ(q.corners[2], Vec2(bl.x, tr.y));
    EXPECT_EQ(q.corners[3], tr);
}
}  // namespace

TEST_F(SpriteTest, QuadsPlaceTrimmedAndTurnedFramesInTheirOriginalBox) {
    Sprite* trimmed = Sprite::createWithSpriteFrameName("trimmed");
    EXPECT_EQ(trimmed->getContentSize(), Size(20, 12));
    trimmed->setPosition(100, 200);  // centre anchor: the box spans 90..110, 194..206
    trimmed->setColor(Color3B(1, 2, 3));
    trimmed->setOpacity(128);
    scene->addChild(trimmed);
    frame();
    ASSERT_EQ(renderer.quads.size(), 1u);
    const DrawQuad& q = renderer.quads[0].quad;
    // 10 x 6 image centred in 20 x 12, moved by the offset (1, -2).
    expectCorners(q, Vec2(90 + 5 + 1, 194 + 3 - 2), Vec2(90 + 15 + 1, 194 + 9 - 2));
    // The region is 10 x 6 from (16, 0), so its bottom edge is row 6 and its right edge column 26.
    EXPECT_EQ(q.texels[0], Vec2(16, 6));  // bottom-left of the image: texture y grows down
    EXPECT_EQ(q.texels[3], Vec2(26, 0));
    EXPECT_EQ(q.color, Color4B(1, 2, 3, 128));

    // The turned frame covers 20 columns x 12 rows from (32, 0); its top-left
    // corner sits at the region's top-right.
    trimmed->setSpriteFrame(SpriteFrameCache::instance().getSpriteFrameByName("turned"));
    // The size is the upright 12 x 20 of the original, not the 20 x 12 the frame takes up in the
    // texture.
    EXPECT_EQ(trimmed->getContentSize(), Size(12, 20));
    frame();
    ASSERT_EQ(renderer.quads.size(), 1u);
    const DrawQuad& t = renderer.quads[0].quad;
    EXPECT_EQ(t.texels[2], Vec2(52, 0));   // top-left
    EXPECT_EQ(t.texels[3], Vec2(52, 12));  // top-right
    EXPECT_EQ(t.texels[0], Vec2(32, 0));   // bottom-left
    EXPECT_EQ(t.texels[1], Vec2(32, 12));  // bottom-right

    // Mirroring left and right makes the top-left corner show what the top-right showed, texel
    // (52, 12).
    trimmed->setFlippedX(true);
    frame();
    EXPECT_EQ(renderer.quads[0].quad.texels[2], Vec2(52, 12));
}

TEST_F(SpriteTest, FramesSwapByPointerAndMissingAssetsGiveEmptySprites) {
    SpriteFrame* plain = SpriteFrameCache::instance().getSpriteFrameByName("plain");
    SpriteFrame* turned = SpriteFrameCache::instance().getSpriteFrameByName("turned");
    Sprite* s = Sprite::createWithSpriteFrame(plain);
    s->setSpriteFrame(turned);
    EXPECT_TRUE(s->isFrameDisplayed(turned));
    s->setSpriteFrame(plain);
    EXPECT_EQ(s->getContentSize(), Size(16, 8));

    // Drops earlier lines so that the checks below see only what the two failed lookups log.
    logs.clear();
    Sprite* missing = Sprite::createWithSpriteFrameName("no_such_frame");
    Sprite* noFile = Sprite::create("no_such_file.png");
    // A failed lookup must still return a sprite, so callers can add it to a scene without a null
    // check. It has no size and draws nothing.
    ASSERT_NE(missing, nullptr);
    ASSERT_NE(noFile, nullptr);
    EXPECT_TRUE(logs.contains("no_such_frame"));
    EXPECT_TRUE(logs.contains("no_such_file.png"));
    EXPECT_EQ(missing->getContentSize(), Size());
    scene->addChild(missing);
    scene->addChild(noFile);
    frame();
    EXPECT_TRUE(renderer.quads.empty());

    // A frame name that is also an image file works both ways.
    fixtures::writePng(dir.file("banner.png"), fixtures::solidImage(30, 10));
    Sprite* fromFile = Sprite::create("banner.png");
    EXPECT_EQ(fromFile->getContentSize(), Size(30, 10));
}

TEST_F(SpriteTest, BatchDrawsItsChildrenInOrderAndColourLayersFill) {
    SpriteBatchNode* batch = SpriteBatchNode::create("icons.pvr.ccz", 29);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getCapacity(), 29);
    scene->addChild(batch, 1);
    Sprite* back = Sprite::createWithSpriteFrameName("plain");
    Sprite* front = Sprite::createWithSpriteFrameName("trimmed");
    Sprite* middle = Sprite::createWithSpriteFrameName("turned");
    // Added in the order 0, 2, 1, so drawing in insertion order would fail the checks below;
    // z-order has to decide.
    batch->addChild(back, 0);
    batch->addChild(front, 2);
    batch->addChild(middle, 1);
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 150));
    scene->addChild(dim, 5);
    frame();
    // Three quads from the batch's children and one from the layer; the batch node draws none of
    // its own.
    ASSERT_EQ(renderer.quads.size(), 4u);
    EXPECT_EQ(renderer.quads[0].quad.texels[2], Vec2(0, 0));   // plain
    EXPECT_EQ(renderer.quads[1].quad.texels[0], Vec2(32, 0));  // turned
    EXPECT_EQ(renderer.quads[2].quad.texels[2], Vec2(16, 0));  // trimmed
    EXPECT_EQ(renderer.quads[3].texture, nullptr);             // the dimmer, last
    EXPECT_EQ(renderer.quads[3].quad.color, Color4B(0, 0, 0, 150));
    // Created without a size, the layer fills the 480 x 800 design resolution chosen in SetUp.
    expectCorners(renderer.quads[3].quad, Vec2(0, 0), Vec2(480, 800));
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(SpriteTest, AnimateShowsEachFrameForItsShareOfTheDurationAndReverses) {
    Sprite* s = Sprite::createWithSpriteFrameName("plain");
    scene->addChild(s);
    auto& frames = SpriteFrameCache::instance();
    Animation* anim = Animation::createWithFrameNames({"trimmed", "turned"}, 0.5f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 1.0f);
    Animate* animate = Animate::create(anim);
    animate->setDuration(0.4f);  // each frame 0.2 s
    // Taken after setDuration, so the reversed action must also last 0.4 s; at the original 1 s
    // the check for "trimmed" 0.2 s into it would fail.
    FiniteTimeAction* back = animate->reverse();
    // The sequence lasts 0.8 s: trimmed until 0.2, turned until 0.4, then turned until 0.6 and
    // trimmed until 0.8. The first step only starts the action, so the later steps land at 0.2,
    // 0.4 and 0.6.
    s->runAction(Sequence::create({animate, back}));
    frame(0.01f);  // the action starts on this frame
    EXPECT_TRUE(s->isFrameDisplayed(frames.findSpriteFrame("trimmed")));
    frame(0.2f);
    EXPECT_TRUE(s->isFrameDisplayed(frames.findSpriteFrame("turned")));
    frame(0.2f);  // into the reversed half: its first frame is "turned"
    EXPECT_TRUE(s->isFrameDisplayed(frames.findSpriteFrame("turned")));
    frame(0.2f);
    EXPECT_TRUE(s->isFrameDisplayed(frames.findSpriteFrame("trimmed")));
    // Steps far past the end: the action must be gone and the last frame stays, rather than the
    // "plain" the sprite began with.
    frame(1.0f);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(s->isFrameDisplayed(frames.findSpriteFrame("trimmed")));
}
