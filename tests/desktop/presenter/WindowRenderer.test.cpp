// The window's renderer (a GPU or GL renderer, premultiplied blending where
// it can) must draw what the software one draws. Needs a display: the test
// runs itself again under Xvfb (WindowRendererUnderXvfb) and the inner run
// does the drawing.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "DemoArt.h"
#include "TestSupport.h"
#include "desktop/PackedSheets.h"
#include "desktop/presenter/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

using eng::Color4B;
using eng::Vec2;

// The variable is set by WindowRendererUnderXvfb for the process it starts. Without it the drawing
// tests skip themselves, so a plain run needs no display.
bool innerRun() {
    const char* v = std::getenv("TOVRANA_WINDOW_TESTS");
    return v && std::string(v) == "1";
}

TEST(WindowRenderer, DrawsLikeTheSoftwareRenderer) {
    if (!innerRun()) GTEST_SKIP() << "runs under Xvfb from WindowRendererUnderXvfb";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // A hidden window is enough, since the pixels are read back from the renderer and not from the
    // screen.
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 480, 800, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_TRUE(renderer) << SDL_GetError();
    {
        // This block makes the presenter go out of scope before the SDL renderer it draws with is
        // destroyed.
        eng::Director::instance().resetForTests();
        eng::Director::instance().setDesignResolution(eng::Size(480, 800));
        eng::Scene* scene = eng::Scene::create();
        eng::Director::instance().runWithScene(scene);
        // An opaque white ground gives the blended colours below known values.
        scene->addChild(eng::LayerColor::create(Color4B(255, 255, 255, 255)), 0);
        desktop::makeSolidTexture("w_half_red", 40, 40, Color4B(255, 0, 0, 128));
        eng::RgbaImage pm;
        pm.width = pm.height = 40;
        pm.premultiplied = true;
        pm.pixels.resize(40 * 40 * 4);
        // The same half-clear red as w_half_red, but with the colour already multiplied by alpha:
        // 255 * 128 / 255 is 128. Green and blue stay 0 from the resize.
        for (size_t i = 0; i < pm.pixels.size(); i += 4) pm.pixels[i] = 128, pm.pixels[i + 3] = 128;
        eng::TextureCache::instance().addTexture("w_half_red_pm", eng::Texture2D::createWithImage(pm, "pm"));
        auto* a = eng::Sprite::create("w_half_red");
        a->setPosition(Vec2(100, 100));
        scene->addChild(a, 1);
        auto* b = eng::Sprite::create("w_half_red_pm");
        b->setPosition(Vec2(200, 100));
        scene->addChild(b, 1);
        desktop::makeSolidTexture("w_bar", 100, 20, Color4B(0, 0, 255, 255));
        auto* bar = eng::Sprite::create("w_bar");
        bar->setPosition(Vec2(120, 600));
        // Turned by 90 degrees about its centre, the 100 by 20 bar covers x 110 to 130 and y 550
        // to 650. Unturned it would cover x 70 to 170 and y 590 to 610.
        bar->setRotation(90);
        bar->setOpacity(128);
        scene->addChild(bar, 1);

        desktop::SdlRenderer presenter(renderer, false);
        presenter.beginFrame(eng::Size(480, 800));
        // The scene is visited directly, from the identity transform and full opacity, so no
        // Director loop is needed to draw the frame.
        scene->visit(presenter, eng::AffineTransform::identity(), 255);
        presenter.endFrame();
        auto at = [&](int x, int yFromBottom) {
            uint32_t px = 0;
            // Takes y from the bottom as the scene does, while SDL counts rows from the top: y 100
            // is row 699 of 800.
            SDL_Rect r{x, 800 - 1 - yFromBottom, 1, 1};
            SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, &px, 4);
            return Color4B(uint8_t(px >> 16), uint8_t(px >> 8), uint8_t(px), 255);
        };
        std::printf("renderer blends premultiplied: %d\n", int(presenter.blendsPremultiplied()));
        // Both sprites must look alike, however their pixels are stored. Half red over white keeps
        // red at 255 and leaves green and blue at 255 * (1 - 128 / 255) = 127; the 2 allows for
        // rounding.
        for (auto probe : {at(100, 100), at(200, 100)}) {
            EXPECT_NEAR(probe.r, 255, 2);
            EXPECT_NEAR(probe.g, 127, 2);
            EXPECT_NEAR(probe.b, 127, 2);
        }
        // The first point lies on the bar only if it was turned, the second only if it was not. So
        // the first must be half blue over white and the second plain white.
        Color4B turned = at(120, 640), beside = at(160, 600);
        EXPECT_NEAR(turned.r, 127, 2);
        EXPECT_NEAR(turned.b, 255, 2);
        EXPECT_EQ(beside.r, 255);
        // The scene and the textures are let go while the SDL renderer still exists.
        eng::Director::instance().resetForTests();
        eng::TextureCache::instance().removeAllTextures();
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Sheet frames stored trimmed (to a clear pixel around what shows) and
// turned draw like the same frames stored whole and upright on the window's
// renderer too (linear filtering: alike within rounding).
TEST(WindowRenderer, DrawsTrimmedAndTurnedFramesLikeWholeOnes) {
    if (!innerRun()) GTEST_SKIP() << "runs under Xvfb from WindowRendererUnderXvfb";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 480, 320, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    ASSERT_TRUE(renderer) << SDL_GetError();
    testing_support::TempDir dir;
    eng::FileUtils::instance().reset();
    eng::FileUtils::instance().addSearchPath(dir.path() + "/");
    packed_sheets::writeSheet(dir.path(), "whole", false, 2);
    packed_sheets::writeSheet(dir.path(), "packed", true, 2, 1);
    std::vector<uint32_t> shots[2];
    {
        // Both sheets go through the same presenter, so a difference can come from the way the
        // frames are stored but not from the renderer.
        desktop::SdlRenderer presenter(renderer, false);
        for (int k = 0; k < 2; ++k) {
            auto& cache = eng::SpriteFrameCache::instance();
            // Clears the first sheet's frames before the second pass, which builds the same grid
            // and must take its frames from the packed sheet.
            cache.removeSpriteFrames();
            ASSERT_TRUE(cache.addSpriteFramesWithFile(k == 0 ? "whole.plist" : "packed.plist"));
            eng::Scene* scene = eng::Scene::create();
            packed_sheets::addFrameGrid(scene);
            presenter.beginFrame(eng::Size(480, 320));
            scene->visit(presenter, eng::AffineTransform::identity(), 255);
            presenter.endFrame();
            shots[k].resize(480 * 320);
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shots[k].data(), 480 * 4);
            // The scene is not handed to the Director, so draining the pool at the end of the pass
            // is what lets it go.
            eng::AutoreleasePool::current().drain();
        }
    }
    size_t differ = 0;
    // Compares blue, green and red at shifts 0, 8 and 16 and leaves out alpha. A pixel counts
    // once, however many of its channels are off by more than 2.
    for (size_t i = 0; i < shots[0].size(); ++i)
        for (int c = 0; c < 24; c += 8)
            if (std::abs(int((shots[0][i] >> c) & 0xff) - int((shots[1][i] >> c) & 0xff)) > 2) {
                ++differ;
                break;
            }
    EXPECT_EQ(differ, 0u);
    // These tests have no fixture, so the shared caches and search paths are cleared by hand.
    eng::SpriteFrameCache::instance().removeSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
    eng::FileUtils::instance().reset();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WindowRenderer, WindowRendererUnderXvfb) {
    // Keeps the inner process from starting yet another one if this test is selected there.
    if (innerRun()) GTEST_SKIP();
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    char self[PATH_MAX];
    // readlink() does not end the text with a zero byte, so one byte is kept free for it.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(n, 0);
    self[n] = 0;
    // The inner run starts this same program with just the Draws tests. The timeout ends a hung
    // display after 120 seconds, -a picks a free display number, and the leak check is turned off
    // for that process. Its stderr is joined to the pipe, so a failure here can show it.
    std::string cmd = std::string("env TOVRANA_WINDOW_TESTS=1 ASAN_OPTIONS=detect_leaks=0 timeout 120 ") +
                      "xvfb-run -a -s '-screen 0 800x900x24' '" + self +
                      "' --gtest_filter='WindowRenderer.Draws*' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[4096];
    size_t got;
    while ((got = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, got);
    // The exit code means something only if the process ended normally, so WIFEXITED is asked
    // first.
    int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    // A zero exit status is not enough, since skipped tests give one too. The count must follow
    // the number of tests that match the filter.
    EXPECT_NE(out.find("[  PASSED  ] 2 tests"), std::string::npos) << out;
}

}  // namespace
