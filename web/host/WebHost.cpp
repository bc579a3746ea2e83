/*
 * Brings the game up on the page and drives it one animation frame at a time. start() works in a
 * fixed order: paths and page options, director, WebGL renderer, audio, application, and last the
 * loop that calls frame(). frame() turns the browser's time into a step, refits the canvas, runs
 * the director and then lets the storage write. background() and foreground() undo each other
 * through one flag, and like frame() they do nothing until the application exists.
 */
#include "WebHost.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>

#include "WebAudioBackend.h"
#include "WebJs.h"
#include "WebPlatform.h"
#include "WebStorage.h"
#include "app/GameApp.h"
#include "app/TVRStartUp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/TVRTracker.h"
#include "render/GlesRenderer.h"
#include "rules/DesignSize.h"

namespace web {

namespace {

// Longest step, in seconds, handed to the game: after a stall of 3 s it still advances by only
// 0.25 s.
constexpr double kLongestFrame = 0.25;

// The game as the page runs it: it owns the platform side, which must be
// there before the GameApp is built and goes only after it.
class WebGameApp : public GameApp {
public:
    // The parameter already holds the platform while the GameApp base is built; the member takes
    // it over afterwards.
    explicit WebGameApp(std::unique_ptr<WebPlatform> platform) : platform_(std::move(platform)) {}
    ~WebGameApp() override = default;

private:
    std::unique_ptr<WebPlatform> platform_;
};

void onAnimationFrame() {
    WebHost::instance().frame(emscripten_get_now());
}

bool makeContext() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // WebGL 1 is the browser's counterpart of GLES 2, which the renderer draws with.
    attrs.majorVersion = 1;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attrs);
    if (ctx <= 0) return false;
    return emscripten_webgl_make_context_current(ctx) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

WebHost& WebHost::instance() {
    static WebHost host;
    return host;
}

void WebHost::start(const std::string& assetDir, const std::string& dataDir) {
    eng::FileUtils& files = eng::FileUtils::instance();
    files.setWritablePath(dataDir);
    files.setSearchPaths({assetDir});
    char seed[32] = {};
    if (tovrana_page_query("seed", seed, sizeof seed)) {
        srand48(std::atol(seed));
        eng::log("WEB: random seed %ld", std::atol(seed));
    }
    // ?track-url=ADDRESS: the usage-tracking address, as the desktop's --track-url.
    char track[2048] = {};
    if (tovrana_page_query("track-url", track, sizeof track)) TVRTracker::setBaseAddress(track);

    eng::Director& director = eng::Director::instance();
    director.setDesignResolution(eng::Size(rules::kDesignWidth, rules::kDesignHeight),
                                 eng::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 60);
    director.setTerminateHandler([] {
        eng::log("WEB: the game has ended");
        tovrana_page_note("The game has ended. Reload the page to play again.");
        emscripten_cancel_main_loop();
    });
    eng::Application::setViewFactory(
        [](const std::string& name) { eng::log("WEB: the view \"%s\" is the page's canvas", name.c_str()); });

    if (makeContext()) {
        renderer_ = std::make_unique<render::GlesRenderer>();
        // A renderer that failed to set itself up is dropped, so it takes the same undrawn path as
        // a missing context.
        if (!renderer_->ok()) renderer_.reset();
    }
    if (!renderer_) {
        eng::log("WEB: no WebGL on this page; the game runs undrawn");
        tovrana_page_note("This browser gives the page no WebGL, so the game cannot be shown.");
    }
    // Needs renderer_ settled first: the size is passed on only when it changes, so a renderer
    // made after this call would not hear of it until the next resize.
    fitCanvas();
    director.setRenderer(renderer_.get());

    // Before the application object: its sound cues are preloaded as it is built.
    eng::AudioEngine::instance().setBackend(std::make_unique<WebAudioBackend>());
    auto platform = std::make_unique<WebPlatform>(dataDir);
    // The factory moves the platform out of the captured local, so it can serve one call only.
    app_.reset(TVRStartUp([&platform] { return new WebGameApp(std::move(platform)); }));
    if (!app_->applicationDidFinishLaunching()) eng::log("WEB: the game did not finish launching");
    // A rate of 0 ties the loop to the browser's animation frames; the last 0 lets start() return
    // instead of simulating an endless loop.
    emscripten_set_main_loop(onAnimationFrame, 0, 0);
}

void WebHost::fitCanvas() {
    double rect[5] = {};
    tovrana_canvas_rect(rect);
    // rect holds the canvas's left, top, width and height in CSS pixels, then the factor to output
    // pixels: 800 by 450 at 1.5 gives a 1200 by 675 drawing buffer. The floor of 1 keeps a
    // collapsed canvas from giving a zero size.
    double cssW = std::max(1.0, rect[2]), cssH = std::max(1.0, rect[3]);
    int w = std::max(1, int(cssW * rect[4] + 0.5)), h = std::max(1, int(cssH * rect[4] + 0.5));
    if (w != outW_ || h != outH_) {
        emscripten_set_canvas_element_size("#canvas", w, h);
        outW_ = w;
        outH_ = h;
        if (renderer_) renderer_->setOutputSize(w, h);
    }
    // The director gets the size in CSS pixels, the unit pageToDesign() passes it. It is compared
    // separately because a change of the factor alone resizes the buffer but not the window.
    if (cssW != cssW_ || cssH != cssH_) {
        cssW_ = cssW;
        cssH_ = cssH;
        eng::Director::instance().setWindowSize(eng::Size(float(cssW), float(cssH)));
    }
}

void WebHost::frame(double nowMs) {
    if (!app_) return;
    double begin = emscripten_get_now();
    eng::Director& director = eng::Director::instance();
    // A negative lastNow_ marks the first frame and the first after foreground(), which have no
    // earlier time to measure from and take the nominal interval. Otherwise 1000 ms to 1020 ms
    // gives 0.02 s.
    double dt = lastNow_ < 0 ? director.getAnimationInterval() : (nowMs - lastNow_) / 1000.0;
    lastNow_ = nowMs;
    fitCanvas();
    director.mainLoop(float(std::clamp(dt, 0.0, kLongestFrame)));
    WebStorage::instance().frameEnded();
    ++frames_;
    if (!firstFrameShown_) {
        firstFrameShown_ = true;
        tovrana_page_first_frame();
    }
    lastFrameMs_ = emscripten_get_now() - begin;
}

void WebHost::background() {
    // The flag makes hiding and then leaving the page run this once.
    if (background_ || !app_) return;
    background_ = true;
    eng::Director::instance().getEventDispatcher().cancelAllTouches();
    app_->applicationDidEnterBackground();
    // Saved at once because browsers hold back animation frames of a hidden page, so frameEnded()
    // may not come for a long time.
    WebStorage::instance().saveNow();
}

void WebHost::foreground() {
    if (!background_ || !app_) return;
    background_ = false;
    // The time spent hidden is no frame's.
    lastNow_ = -1;
    app_->applicationWillEnterForeground();
}

void WebHost::leaving() {
    if (!app_) return;
    background();
}

eng::Vec2 WebHost::pageToDesign(double pageX, double pageY) const {
    double rect[5] = {};
    tovrana_canvas_rect(rect);
    // With the canvas 100 pixels from the left, a page x of 250 becomes 150 in the window before
    // the director scales it.
    return eng::Director::instance().windowToDesign(
        eng::Vec2(float(pageX - rect[0]), float(pageY - rect[1])));
}

}  // namespace web
