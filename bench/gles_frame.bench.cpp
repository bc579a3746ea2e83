// One full frame of a busy screen drawn by the phone library's GLES 2
// renderer into an offscreen EGL surface with Mesa's software driver: an
// opaque full-screen backdrop, 150 sprites of 64 x 64 from one sheet in a
// batch (15 scaled, 10 faded, 5 turned, as on a machine screen) and a dimmed
// panel, at 480 x 800, finished with glFinish. A phone's GPU is far faster;
// this watches the renderer's own cost (batching, uploads kept) on the CPU.
#include <benchmark/benchmark.h>

#include "egl/EglOffscreen.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "render/GlesRenderer.h"

namespace {

eng::Texture2D* solid(const char* name, uint32_t w, uint32_t h, eng::Color4B c) {
    eng::RgbaImage image;
    image.width = w;
    image.height = h;
    image.pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = c.r, image.pixels[i + 1] = c.g, image.pixels[i + 2] = c.b,
        image.pixels[i + 3] = c.a;
    }
    return eng::Texture2D::createWithImage(image, name);
}

eng::Scene* busyScene() {
    eng::Scene* scene = eng::Scene::create();
    auto* backdrop = eng::Sprite::createWithTexture(solid("bench_backdrop", 480, 800, {90, 40, 120, 255}));
    backdrop->setPosition(eng::Vec2(240, 400));
    scene->addChild(backdrop, 0);
    eng::Texture2D* sheet = solid("bench_sheet", 512, 512, {200, 160, 40, 200});
    auto* reels = eng::SpriteBatchNode::createWithTexture(sheet, 150);
    scene->addChild(reels, 2);
    for (int i = 0; i < 150; ++i) {
        eng::Rect cell(float((i % 8) * 64), float((i / 8 % 8) * 64), 64, 64);
        auto* s = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(sheet, cell));
        s->setPosition(eng::Vec2(30.0f + float(i % 10) * 46.0f, 60.0f + float(i / 10) * 48.0f));
        if (i % 10 == 3) s->setScale(1.3f);
        if (i % 15 == 7) s->setOpacity(160);
        if (i % 30 == 11) s->setRotation(float(i * 13 % 360));
        reels->addChild(s);
    }
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 120), 480, 160), 3);
    return scene;
}

void BM_GlesFrameBusyScreen(benchmark::State& state) {
    testing_support::EglOffscreen surface;
    if (!surface.open(480, 800)) {
        state.SkipWithError("no offscreen GLES 2 surface");
        return;
    }
    {
        render::GlesRenderer renderer;
        renderer.setOutputSize(480, 800);
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        eng::Scene* scene = busyScene();
        scene->retain();
        auto frame = [&] {
            renderer.beginFrame(eng::Size(480, 800));
            scene->visit(renderer, eng::AffineTransform::identity(), 255);
            renderer.endFrame();
            glFinish();
        };
        frame();  // uploads the textures once
        for (auto _ : state) frame();
        state.counters["quads"] = double(renderer.quadsLastFrame());
        scene->release();
    }
    surface.close();
}
BENCHMARK(BM_GlesFrameBusyScreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
