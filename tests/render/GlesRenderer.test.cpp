// The GLES 2 renderer drawing into an offscreen EGL surface: where quads land
// (the design's bottom left is the output's bottom left), texel orientation,
// premultiplied blending, and its texture copies' lifetime.
#include "render/GlesRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "desktop/PackedSheets.h"
#include "egl/EglOffscreen.h"
#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "render/TextureCopies.h"

namespace {

constexpr int kWidth = 120, kHeight = 200;  // the 480 x 800 design at a quarter
const eng::Size kDesign(480, 800);

// Corners go bottom left, bottom right, top left, top right, with y counted upwards. The texel
// array is left as constructed, which is enough for solid quads; textured ones set it in the same
// corner order.
eng::DrawQuad quad(float x0, float y0, float x1, float y1, eng::Color4B color) {
    eng::DrawQuad q;
    q.corners[0] = eng::Vec2(x0, y0);
    q.corners[1] = eng::Vec2(x1, y0);
    q.corners[2] = eng::Vec2(x0, y1);
    q.corners[3] = eng::Vec2(x1, y1);
    q.color = color;
    return q;
}

// The whole design, showing the texels from (0, 0) to (w, h) upright.
eng::DrawQuad fullImage(float w, float h) {
    // Design y grows upwards but texel y grows downwards, so the bottom corners get texel row h
    // and the top corners row 0. Swapping them would turn the picture upside down.
    eng::DrawQuad q = quad(0, 0, 480, 800, eng::Color4B(255, 255, 255, 255));
    q.texels[0] = eng::Vec2(0, h);
    q.texels[1] = eng::Vec2(w, h);
    q.texels[2] = eng::Vec2(0, 0);
    q.texels[3] = eng::Vec2(w, 0);
    return q;
}

// Gives each test its own surface and renderer. The surface comes first because the renderer needs
// a current GL context to create its objects.
class GlesRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without offscreen GL skips the test instead of failing it. TearDown still runs
        // after a skip, with renderer_ null, which reset accepts.
        if (!surface_.open(kWidth, kHeight)) GTEST_SKIP() << "no offscreen GLES 2 surface here";
        renderer_ = std::make_unique<render::GlesRenderer>();
        ASSERT_TRUE(renderer_->ok());
        renderer_->setOutputSize(kWidth, kHeight);
    }
    void TearDown() override {
        // The renderer goes before the surface, so its GL objects are deleted while their context
        // still exists.
        renderer_.reset();
        surface_.close();
    }
    // Pixel (x, y), y from the top.
    eng::Color4B at(const std::vector<uint8_t>& px, int x, int y) const {
        // Four bytes a pixel, rows from the top: pixel (5, 5) starts at (5 * 120 + 5) * 4 = 2420.
        // Nothing checks the range, so x must stay below kWidth and y below kHeight. Alpha is not
        // read back but set to 255.
        const uint8_t* p = &px[(size_t(y) * kWidth + size_t(x)) * 4];
        return eng::Color4B(p[0], p[1], p[2], 255);
    }
    // Allows 2 steps per colour channel for rounding in blending and filtering. Alpha is not
    // compared.
    static void expectNear(eng::Color4B got, eng::Color4B want, const char* where) {
        EXPECT_LE(std::abs(got.r - want.r), 2) << where;
        EXPECT_LE(std::abs(got.g - want.g), 2) << where;
        EXPECT_LE(std::abs(got.b - want.b), 2) << where;
    }
    static eng::RefPtr<eng::Texture2D> fourColours() {
        // Rows top to bottom: red, green / blue, white.
        eng::RgbaImage image;
        image.width = 2;
        image.height = 2;
        image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        return eng::RefPtr<eng::Texture2D>(eng::Texture2D::createWithImage(image, "four"));
    }

    testing_support::EglOffscreen surface_;
    std::unique_ptr<render::GlesRenderer> renderer_;
};

TEST_F(GlesRendererTest, TheDesignIsStretchedOverTheOutputBottomLeftFirst) {
    renderer_->setClearColor(eng::Color4B(0, 0, 64, 255));
    renderer_->beginFrame(kDesign);
    // A quarter of the design, 240 by 400, covers 60 by 100 output pixels: columns 0 to 59 and,
    // counted from the top, rows 100 to 199. The probes at columns 58 and 62 stand on either side
    // of its right edge, so a wrong scale shows as well as a wrong corner.
    renderer_->drawSolidQuad(quad(0, 0, 240, 400, eng::Color4B(255, 0, 0, 255)));
    renderer_->endFrame();
    std::vector<uint8_t> px = surface_.pixels();
    expectNear(at(px, 10, kHeight - 10), eng::Color4B(255, 0, 0, 255), "bottom left");
    expectNear(at(px, kWidth / 2 - 2, kHeight / 2 + 2), eng::Color4B(255, 0, 0, 255), "inside the corner");
    expectNear(at(px, kWidth / 2 + 2, kHeight / 2 + 2), eng::Color4B(0, 0, 64, 255), "right of it");
    expectNear(at(px, 10, 10), eng::Color4B(0, 0, 64, 255), "top left");
    // Clearing the background does not count as a quad.
    EXPECT_EQ(renderer_->quadsLastFrame(), 1u);
}

TEST_F(GlesRendererTest, TexelsAreCountedFromTheImagesTopLeft) {
    eng::RefPtr<eng::Texture2D> tex = fourColours();
    // Each of the four texels is spread over 60 by 100 pixels. The probes stay near the corners
    // because linear filtering mixes the colours towards the middle.
    eng::DrawQuad q = fullImage(2, 2);
    renderer_->beginFrame(kDesign);
    renderer_->drawTexturedQuad(tex.get(), q);
    renderer_->endFrame();
    std::vector<uint8_t> px = surface_.pixels();
    expectNear(at(px, 5, 5), eng::Color4B(255, 0, 0, 255), "top left");
    expectNear(at(px, kWidth - 5, 5), eng::Color4B(0, 255, 0, 255), "top right");
    expectNear(at(px, 5, kHeight - 5), eng::Color4B(0, 0, 255, 255), "bottom left");
    expectNear(at(px, kWidth - 5, kHeight - 5), eng::Color4B(255, 255, 255, 255), "bottom right");
}

TEST_F(GlesRendererTest, TranslucentQuadsBlendOverWhatIsDrawn) {
    renderer_->beginFrame(kDesign);
    renderer_->drawSolidQuad(quad(0, 0, 480, 800, eng::Color4B(200, 0, 0, 255)));
    renderer_->drawSolidQuad(quad(0, 0, 480, 800, eng::Color4B(0, 0, 200, 128)));
    // Drawing this quad would not change a pixel, so only the count of 2 below can tell that it
    // was left out.
    renderer_->drawSolidQuad(quad(0, 0, 480, 400, eng::Color4B(0, 0, 0, 0)));  // invisible: not drawn
    renderer_->endFrame();
    std::vector<uint8_t> px = surface_.pixels();
    // 200 * 128 / 255 of the blue, and the red behind it at 127 / 255.
    expectNear(at(px, kWidth / 2, kHeight / 2), eng::Color4B(100, 0, 100, 255), "half blue over red");
    EXPECT_EQ(renderer_->quadsLastFrame(), 2u);
}

TEST_F(GlesRendererTest, TextureCopiesFollowThePixelsAndGoWithTheRenderer) {
    // Copies are counted for the whole process, so the test compares with the number at its start
    // rather than with zero.
    const size_t before = render::liveCopies();
    eng::RefPtr<eng::Texture2D> tex = fourColours();
    // Shows only the top left texel. The middle of the output then falls almost exactly on that
    // texel's centre, where filtering adds about one step of its neighbours, within the tolerance.
    eng::DrawQuad q = fullImage(1, 1);
    renderer_->beginFrame(kDesign);
    renderer_->drawTexturedQuad(tex.get(), q);
    renderer_->endFrame();
    EXPECT_EQ(render::liveCopies(), before + 1);
    expectNear(at(surface_.pixels(), kWidth / 2, kHeight / 2), eng::Color4B(255, 0, 0, 255), "first upload");

    eng::RgbaImage yellow;
    yellow.width = 2;
    yellow.height = 2;
    yellow.pixels.assign(16, 255);
    // Clears the third byte of each pixel, at 2, 6, 10 and 14, which turns white into yellow.
    for (int i = 0; i < 4; ++i) yellow.pixels[size_t(i) * 4 + 2] = 0;
    // The texture object stays the same and only its pixels change, so the renderer has to notice
    // that its copy is out of date. The count below must not rise: the new pixels take the place
    // of the old copy.
    tex->updateImage(yellow);
    renderer_->beginFrame(kDesign);
    renderer_->drawTexturedQuad(tex.get(), q);
    renderer_->endFrame();
    EXPECT_EQ(render::liveCopies(), before + 1);
    expectNear(at(surface_.pixels(), kWidth / 2, kHeight / 2), eng::Color4B(255, 255, 0, 255), "re-uploaded");

    // A lost context: the copies are forgotten, and the renderer draws no more.
    renderer_->abandon();
    EXPECT_EQ(render::liveCopies(), before);
    EXPECT_FALSE(renderer_->ok());
    // A frame may still be run after abandon. It must neither make a new copy nor count a quad.
    renderer_->beginFrame(kDesign);
    renderer_->drawTexturedQuad(tex.get(), q);
    renderer_->endFrame();
    EXPECT_EQ(render::liveCopies(), before);
    EXPECT_EQ(renderer_->quadsLastFrame(), 0u);
}

// Sheets kept in 16 bits a pixel go to GL in that form and draw the colours
// they widen to (the four-colour texture above is kept in RGB565).
TEST_F(GlesRendererTest, PackedTexturesDrawTheColoursTheyHold) {
    eng::RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.premultiplied = true;
    // Premultiplied, every channel a multiple of 17: kept in RGBA4444.
    image.pixels = {170, 34, 85, 255, 0, 136, 0, 136, 68, 68, 68, 136, 255, 255, 255, 255};
    eng::RefPtr<eng::Texture2D> tex(eng::Texture2D::createWithImage(image, "packed"));
    ASSERT_EQ(tex->getPixelFormat(), eng::PixelFormat::RGBA4444);
    eng::RefPtr<eng::Texture2D> opaque = fourColours();
    EXPECT_EQ(opaque->getPixelFormat(), eng::PixelFormat::RGB565);
    renderer_->beginFrame(kDesign);
    renderer_->drawTexturedQuad(tex.get(), fullImage(2, 2));
    renderer_->endFrame();
    std::vector<uint8_t> px = surface_.pixels();
    // Over the black clear a premultiplied colour shows as it is.
    expectNear(at(px, 5, 5), eng::Color4B(170, 34, 85, 255), "top left");
    expectNear(at(px, kWidth - 5, 5), eng::Color4B(0, 136, 0, 255), "top right");
    expectNear(at(px, 5, kHeight - 5), eng::Color4B(68, 68, 68, 255), "bottom left");
    expectNear(at(px, kWidth - 5, kHeight - 5), eng::Color4B(255, 255, 255, 255), "bottom right");
}

// A texture larger than GL takes is not drawn, and said once, however often
// it is asked for.
TEST_F(GlesRendererTest, ATooLargeTextureIsLeftOutWithOneLine) {
    renderer_->limitTextureSize(2048);
    EXPECT_EQ(renderer_->maxTextureSize(), 2048);
    eng::RgbaImage tall;
    tall.width = 2;
    tall.height = 2049;
    tall.pixels.assign(size_t(tall.width) * size_t(tall.height) * 4, 255);
    eng::RefPtr<eng::Texture2D> tex(eng::Texture2D::createWithImage(tall, "paytable.png"));
    testing_support::LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        renderer_->beginFrame(kDesign);
        renderer_->drawTexturedQuad(tex.get(), fullImage(2, 2049));
        renderer_->endFrame();
        EXPECT_EQ(renderer_->quadsLastFrame(), 0u);
    }
    EXPECT_EQ(log.count("paytable.png"), 1u);
    EXPECT_EQ(log.count("larger than the 2048 pixels"), 1u);
}

}  // namespace

// Sheet frames stored trimmed (to a clear pixel around what shows) and turned
// draw like the same frames stored whole and upright (linear filtering:
// alike within rounding).
TEST(GlesRendererSheets, TrimmedAndTurnedFramesDrawLikeWholeOnes) {
    testing_support::EglOffscreen surface;
    if (!surface.open(480, 320)) GTEST_SKIP() << "no offscreen GLES 2 surface here";
    testing_support::TempDir dir;
    eng::FileUtils::instance().reset();
    // With the temporary directory on the search path, the sheets can be loaded by bare file name.
    eng::FileUtils::instance().addSearchPath(dir.path() + "/");
    packed_sheets::writeSheet(dir.path(), "whole", false, 2);
    packed_sheets::writeSheet(dir.path(), "packed", true, 3, 1);
    std::vector<uint8_t> shots[2];
    {
        render::GlesRenderer gles;
        gles.setOutputSize(480, 320);
        for (int k = 0; k < 2; ++k) {
            auto& cache = eng::SpriteFrameCache::instance();
            // The same call builds the grid for both sheets, so the first sheet's frames must be
            // gone before the second is loaded; otherwise the grid could be comparing a sheet with
            // itself.
            cache.removeSpriteFrames();
            ASSERT_TRUE(cache.addSpriteFramesWithFile(k == 0 ? "whole.plist" : "packed.plist"));
            eng::RefPtr<eng::Node> root = eng::Node::create();
            packed_sheets::addFrameGrid(root.get());
            gles.beginFrame(eng::Size(480, 320));
            root->visit(gles, eng::AffineTransform::identity(), 255);
            gles.endFrame();
            shots[k] = surface.pixels();
        }
    }
    // Has to stop the test on a mismatch, because the loop below indexes both shots by the size of
    // the first.
    ASSERT_EQ(shots[0].size(), shots[1].size());
    size_t differ = 0;
    for (size_t i = 0; i < shots[0].size(); ++i)
        if (std::abs(int(shots[0][i]) - int(shots[1][i])) > 2) ++differ;
    EXPECT_EQ(differ, 0u);
    // The caches and the search path are shared by the whole process, so they are emptied to keep
    // this test's sheets out of later ones. Draining the pool lets go of autoreleased objects
    // before the surface closes.
    eng::SpriteFrameCache::instance().removeSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
    eng::FileUtils::instance().reset();
    eng::AutoreleasePool::current().drain();
    surface.close();
}
