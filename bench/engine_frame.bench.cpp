// One headless frame of the director: a scene of 500 sprites (in ten layers,
// some nested, from one 256x256 texture) with 100 running actions and a
// per-frame timer, drawn through a renderer that only counts the quads.
#include <benchmark/benchmark.h>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

using namespace eng;

namespace {

class CountingRenderer : public Renderer {
public:
    void beginFrame(Size) override {}
    void drawTexturedQuad(Texture2D*, const DrawQuad& q) override { sink += q.corners[3].x + q.color.a; }
    void drawSolidQuad(const DrawQuad& q) override { sink += q.corners[0].y; }
    void endFrame() override {}
    double sink = 0;
};

constexpr int kSprites = 500;
constexpr int kActions = 100;

Texture2D* makeTexture() {
    RgbaImage img;
    img.width = img.height = 256;
    img.pixels.assign(size_t(256) * 256 * 4, 200);
    return Texture2D::createWithImage(std::move(img), "bench.png");
}

// Builds the scene; returns the number of sprites made.
int buildScene(Scene* scene) {
    Texture2D* tex = makeTexture();
    int made = 0;
    for (int l = 0; l < 10; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l % 4);
        Sprite* parent = nullptr;
        for (int i = 0; i < kSprites / 10; ++i, ++made) {
            SpriteFrame* frame =
                SpriteFrame::create(tex, Rect(float(i % 8) * 32, float(i / 8 % 8) * 32, 32, 32));
            Sprite* s = Sprite::createWithSpriteFrame(frame);
            s->setPosition(float(i * 9 % 480), float(l * 80 + i % 7 * 10));
            s->setRotation(float(i % 4) * 15);
            // Every fifth sprite hangs under the previous one, as symbols in a reel window.
            if (parent && i % 5 != 0) {
                parent->addChild(s, i % 3 - 1);
            } else {
                layer->addChild(s, i % 3);
                parent = s;
            }
            if (made < kActions) {
                FiniteTimeAction* step;
                switch (made % 4) {
                    case 0:
                        step = Sequence::create(
                            {MoveBy::create(0.05f, Vec2(0, -4)), MoveBy::create(0.05f, Vec2(0, 4))});
                        break;
                    case 1:
                        step = Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)});
                        break;
                    case 2:
                        step = Blink::create(1.0f, 2);
                        break;
                    default:
                        step = Sequence::create(
                            {DelayTime::create(0.2f), CallFunc::create([s] { s->setTag(1); })});
                        break;
                }
                s->runAction(RepeatForever::create(step));
            }
        }
    }
    return made;
}

void BM_EngineFrame(benchmark::State& state) {
    Director& d = Director::instance();
    d.resetForTests();
    CountingRenderer renderer;
    if (state.range(0)) d.setRenderer(&renderer);
    Scene* scene = Scene::create();
    int sprites = buildScene(scene);
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, 0, "tick");
    d.runWithScene(scene);
    d.mainLoop(1.0f / 60);
    for (auto _ : state) {
        d.mainLoop(1.0f / 60);
    }
    benchmark::DoNotOptimize(renderer.sink);
    state.counters["sprites"] = sprites;
    state.counters["actions"] = double(d.getActionManager().getNumberOfRunningActions());
    state.counters["ticks"] = ticks;
    d.resetForTests();
}

}  // namespace

// Arg 1: drawn through the counting renderer; arg 0: no renderer attached.
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
