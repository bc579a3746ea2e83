// The phone's GLES 2 renderer and the desktop's software renderer draw one
// scene alike: straight and premultiplied translucent images, a turned and
// faded bar, a disc sheet's scaled sub-image, a dimmed panel. Both share the
// texture pixels and the output mapping (render/); a change to how either
// draws a frame shows here.
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoArt.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "egl/EglOffscreen.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextureCache.h"
#include "render/GlesRenderer.h"

namespace {

constexpr int kWidth = 240, kHeight = 400;

eng::Scene* scene() {
    eng::Scene* scene = eng::Scene::create();
    // Grey, so that neither a blend in straight colours nor one in premultiplied
    // ones can saturate its way to the right picture.
    scene->addChild(eng::LayerColor::create(eng::Color4B(100, 110, 120, 255)), 0);
    desktop::makeSolidTexture("same_half_red", 40, 40, eng::Color4B(255, 0, 0, 128));
    auto* a = eng::Sprite::create("same_half_red");
    a->setPosition(eng::Vec2(100, 100));
    scene->addChild(a, 1);
    eng::RgbaImage pm;
    pm.width = pm.height = 40;
    pm.premultiplied = true;
    pm.pixels.resize(40 * 40 * 4);
    for (size_t i = 0; i < pm.pixels.size(); i += 4) pm.pixels[i + 1] = 128, pm.pixels[i + 3] = 128;
    eng::TextureCache::instance().addTexture("same_half_green_pm", eng::Texture2D::createWithImage(pm, "pm"));
    auto* b = eng::Sprite::create("same_half_green_pm");
    b->setPosition(eng::Vec2(200, 100));
    scene->addChild(b, 1);
    desktop::makeSolidTexture("same_bar", 100, 20, eng::Color4B(0, 0, 255, 255));
    auto* bar = eng::Sprite::create("same_bar");
    bar->setPosition(eng::Vec2(120, 600));
    bar->setRotation(90);
    bar->setOpacity(128);
    scene->addChild(bar, 1);
    eng::Texture2D* discs = desktop::makeDiscTexture("same_discs", 128, eng::Color3B(200, 160, 40));
    auto* disc = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(discs, eng::Rect(0, 0, 64, 64)));
    disc->setPosition(eng::Vec2(360, 400));
    disc->setScale(2);
    scene->addChild(disc, 1);
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 120), 480, 160), 2);
    return scene;
}

TEST(SameFrame, TheGlesRendererDrawsWhatTheDesktopsSoftwareRendererDraws) {
    testing_support::EglOffscreen surface;
    if (!surface.open(kWidth, kHeight)) GTEST_SKIP() << "no offscreen GLES 2 surface here";
    eng::Director::instance().resetForTests();
    eng::Director::instance().setDesignResolution(eng::Size(480, 800));
    eng::RefPtr<eng::Scene> root(scene());
    {
        render::GlesRenderer gles;
        gles.setOutputSize(kWidth, kHeight);
        gles.beginFrame(eng::Size(480, 800));
        root->visit(gles, eng::AffineTransform::identity(), 255);
        gles.endFrame();
    }
    std::vector<uint8_t> phone = surface.pixels();
    desktop::OffscreenFrame software(kWidth, kHeight);
    ASSERT_TRUE(software.ok());
    software.draw(root.get(), eng::Size(480, 800));

    // Edges may differ by a pixel (filtering, rounding); the surfaces may not.
    size_t off = 0;
    int worst = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t* p = &phone[(size_t(y) * kWidth + size_t(x)) * 4];
            eng::Color4B d = software.pixel(x, y);
            int diff = std::max({std::abs(p[0] - d.r), std::abs(p[1] - d.g), std::abs(p[2] - d.b)});
            worst = std::max(worst, diff);
            if (diff > 8) ++off;
        }
    }
    EXPECT_LT(off, size_t(kWidth * kHeight / 100)) << "pixels off by more than 8 (worst " << worst << ")";
    // Probes well inside each shape agree closely.
    for (auto [x, y] : {std::pair{50, 350}, {100, 350}, {60, 100}, {180, 200}, {120, 300}}) {
        const uint8_t* p = &phone[(size_t(y) * kWidth + size_t(x)) * 4];
        eng::Color4B d = software.pixel(x, y);
        EXPECT_NEAR(p[0], d.r, 3) << x << "," << y;
        EXPECT_NEAR(p[1], d.g, 3) << x << "," << y;
        EXPECT_NEAR(p[2], d.b, 3) << x << "," << y;
    }
    root = nullptr;
    eng::Director::instance().resetForTests();
    eng::TextureCache::instance().removeAllTextures();
    surface.close();
}

}  // namespace
