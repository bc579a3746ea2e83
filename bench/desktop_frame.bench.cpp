// One software-rendered full frame of a busy screen: an opaque full-screen
// backdrop, 150 sprites of 64 x 64 from one sheet in a batch (15 scaled, 10
// faded, 5 turned, the rest at rest, as on a machine screen), a dimmed panel
// and 10 coloured labels, drawn at 480 x 800 by SDL's software renderer.
// Target: median under 4 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <string>

#include "DemoArt.h"
#include "desktop/host/BuiltinFont.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace {

eng::Scene* busyScene(const std::string& fontDir) {
    eng::Scene* scene = eng::Scene::create();
    // An opaque full-screen background image, as every screen has.
    auto* backdrop = eng::Sprite::createWithTexture(
        desktop::makeSolidTexture("bench_backdrop", 480, 800, eng::Color4B(90, 40, 120, 255)));
    backdrop->setPosition(eng::Vec2(240, 400));
    scene->addChild(backdrop, 0);
    // A 512 x 512 sheet of 64 x 64 symbols.
    eng::Texture2D* sheet = desktop::makeDiscTexture("bench_sheet", 512, {200, 160, 40});
    auto* reels = eng::SpriteBatchNode::createWithTexture(sheet, 150);
    scene->addChild(reels, 2);
    // Like a machine screen's symbols, lights and buttons: most at rest, a
    // few popping (scaled), highlighted (faded) or turning.
    for (int i = 0; i < 150; ++i) {
        eng::Rect cell(float((i % 8) * 64), float((i / 8 % 8) * 64), 64, 64);
        auto* s = eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::create(sheet, cell));
        s->setPosition(eng::Vec2(30.0f + float(i % 10) * 46.0f, 60.0f + float(i / 10) * 48.0f));
        if (i % 10 == 3) s->setScale(1.3f);                     // 15 popping
        if (i % 15 == 7) s->setOpacity(160);                    // 10 highlighted
        if (i % 30 == 11) s->setRotation(float(i * 13 % 360));  // 5 turning
        reels->addChild(s);
    }
    scene->addChild(eng::LayerColor::create(eng::Color4B(0, 0, 0, 120), 480, 160), 3);
    std::string font = desktop::writeBuiltinFont(fontDir);
    for (int i = 0; i < 10; ++i) {
        auto* l = eng::LabelBMFont::create("CREDITS " + std::to_string(1000 + i * 37), font);
        l->setPosition(eng::Vec2(240, 40.0f + float(i) * 76.0f));
        l->setColor(eng::Color3B(255, uint8_t(200 - i * 10), 60));
        scene->addChild(l, 4);
    }
    return scene;
}

void BM_SoftwareFrameBusyScreen(benchmark::State& state) {
    char dir[] = "/tmp/tovrana-bench-XXXXXX";
    if (!mkdtemp(dir)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    eng::Director::instance().setDesignResolution(eng::Size(480, 800));
    eng::Scene* scene = busyScene(dir);
    scene->retain();
    desktop::OffscreenFrame frame(480, 800);
    frame.draw(scene, eng::Size(480, 800));  // uploads the textures once
    for (auto _ : state) {
        frame.draw(scene, eng::Size(480, 800));
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = double(frame.renderer()->quadsLastFrame());
    scene->release();
    eng::TextureCache::instance().removeAllTextures();
    unlink((std::string(dir) + "/builtin_font.fnt").c_str());
    unlink((std::string(dir) + "/builtin_font.png").c_str());
    rmdir(dir);
}
BENCHMARK(BM_SoftwareFrameBusyScreen)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
