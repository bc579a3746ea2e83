/*
 * Turns the activity's calls into engine work on one thread. surfaceCreated records its caller as
 * the drawing thread, prepares the renderer and, the first time, launches the application;
 * drawFrame then steps the director. Lifecycle, touch, key and acceleration calls go through
 * onDrawingThreadDo, which runs or queues them. All state sits in one Host: its mutex covers the
 * folders, the launched flag and the thread id, while the rest, but for one atomic flag, has no
 * lock and must stay on the drawing thread.
 */
#include "TVRJniHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "PlatformAudioBackend.h"
#include "app/GameApp.h"
#include "app/TVRStartUp.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/NativeBridge.h"
#include "platform/TVRPlatformBridge.h"
#include "render/GlesRenderer.h"
#include "rules/DesignSize.h"

namespace TVRJniHost {

namespace {

// In seconds; caps the step after a stall so that the game does not leap ahead.
constexpr double kLongestFrame = 0.25;

struct Host {
    std::mutex mutex;  // guards the fields up to drawingThread
    std::string dataDir, assetDir;
    bool launched = false;
    std::thread::id drawingThread;

    // Drawing thread only.
    std::unique_ptr<GameApp> app;
    // The director is given a raw pointer to this, so it must let go before the renderer is
    // destroyed.
    std::unique_ptr<render::GlesRenderer> renderer;
    std::chrono::steady_clock::time_point lastFrame;
    bool frameClockRunning = false;
    bool background = false;
    std::atomic<bool> toldNoSurface{false};  // any thread
};

// Never destroyed: a phone's process ends without tearing the game down,
// and the VM's threads may still call in while the process exits.
Host& host() {
    static auto* h = new Host;
    return *h;
}

// False on every thread until the first surface. The lock ends with the return, so work run
// afterwards may call this again; the mutex is not recursive.
bool onDrawingThread() {
    Host& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    return h.launched && h.drawingThread == std::this_thread::get_id();
}

// Runs work now on the drawing thread, else at the start of its next frame.
void onDrawingThreadDo(std::function<void()> work) {
    if (onDrawingThread()) {
        work();
    } else {
        eng::runOnMainThread(std::move(work));
    }
}

// "assets" becomes "assets/", while an empty text stays empty instead of turning into the root
// "/".
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

void launch(eng::Size design) {
    Host& h = host();
    std::string dataDir, assetDir;
    {
        // Works on copies from here: holding the lock through the launch would block anything in
        // it that calls onDrawingThread.
        std::lock_guard<std::mutex> lock(h.mutex);
        dataDir = h.dataDir;
        assetDir = h.assetDir;
    }
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!dataDir.empty()) {
        eng::FileUtils::createDirectories(dataDir);
        files.setWritablePath(dataDir);
    }
    if (!assetDir.empty()) files.setSearchPaths({withSlash(assetDir)});

    eng::Director& director = eng::Director::instance();
    // One bad side drops both: 720 x 0 gives the default size, not 720 by the default height.
    if (design.width <= 0 || design.height <= 0)
        design = eng::Size(rules::kDesignWidth, rules::kDesignHeight);
    director.setDesignResolution(design, eng::ResolutionPolicy::ExactFit);
    director.setAnimationInterval(1.0 / 60);
    // The quit dialog's exit ends the director; the platform class ends the
    // activity when it can, else the process ends here.
    director.setTerminateHandler([] {
        eng::log("PHONE: the game has ended");
        if (eng::callStaticVoid(TVRPlatformBridge::kPlatformClass, "terminateProcess", "()V") !=
            eng::NativeCallStatus::Ok) {
            std::exit(0);
        }
    });
    // The surface is the phone's view; the launch only names it.
    eng::Application::setViewFactory([](const std::string& name) {
        eng::log("PHONE: the view \"%s\" is the drawing surface", name.c_str());
    });
    // Before the application object: its sound cues are preloaded as it is built.
    eng::AudioEngine::instance().setBackend(std::make_unique<PlatformAudioBackend>());

    h.app.reset(TVRStartUp());
    // A failed launch is only logged; the application is kept and frames still run.
    if (!h.app->applicationDidFinishLaunching()) eng::log("PHONE: the game did not finish launching");
}

}  // namespace

void setFolders(const std::string& dataDir, const std::string& assetDir) {
    Host& h = host();
    std::lock_guard<std::mutex> lock(h.mutex);
    // The flag is set before launch copies the folders, so a call from another thread in between
    // is ignored too.
    if (h.launched) {
        eng::log("PHONE: folders are set before the first surface only; \"%s\" and \"%s\" are ignored",
                 dataDir.c_str(), assetDir.c_str());
        return;
    }
    h.dataDir = dataDir;
    h.assetDir = assetDir;
}

void surfaceCreated(eng::Size design, eng::Size screen) {
    Host& h = host();
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(h.mutex);
        first = !h.launched;
        // Set before launch runs, so work the launch itself passes to onDrawingThreadDo runs at
        // once instead of waiting for a frame.
        h.launched = true;
        // Renewed with each surface: if another thread brings it, calls from the old one are
        // queued from now on.
        h.drawingThread = std::this_thread::get_id();
    }
    eng::Director& director = eng::Director::instance();
    if (h.renderer && !h.renderer->holdsItsObjects()) {
        // The old context went with its old surface, and its textures with it.
        director.setRenderer(nullptr);
        h.renderer->abandon();
        h.renderer.reset();
    }
    if (!h.renderer) {
        h.renderer = std::make_unique<render::GlesRenderer>();
        if (!h.renderer->ok()) eng::log("PHONE: no GLES 2 drawing on this surface; frames run undrawn");
    }
    h.renderer->setOutputSize(int(screen.width), int(screen.height));
    director.setWindowSize(screen);
    // A renderer that is not ok is kept but not handed over; with null the director still steps
    // the game.
    director.setRenderer(h.renderer->ok() ? h.renderer.get() : nullptr);
    eng::log("PHONE: surface %.0fx%.0f pixels", double(screen.width), double(screen.height));
    h.frameClockRunning = false;
    // Comes last, so the game starts with the window size and renderer already in the director.
    if (first) launch(design);
}

void drawFrame() {
    Host& h = host();
    if (!onDrawingThread()) {
        // exchange returns the old value, so just one caller logs even when several threads get
        // here together.
        if (!h.toldNoSurface.exchange(true))
            eng::log("PHONE: a frame before the surface, or off the drawing thread, is skipped");
        return;
    }
    eng::Director& director = eng::Director::instance();
    auto now = std::chrono::steady_clock::now();
    // With an interval of 1/60 s, the first frame steps 1/60 s, one coming 20 ms later steps 0.02
    // s, and one after a 3 s stall steps 0.25 s.
    double dt = director.getAnimationInterval();
    if (h.frameClockRunning) dt = std::chrono::duration<double>(now - h.lastFrame).count();
    h.lastFrame = now;
    h.frameClockRunning = true;
    director.mainLoop(float(std::clamp(dt, 0.0, kLongestFrame)));
}

void pause() {
    onDrawingThreadDo([] {
        Host& h = host();
        // Checked when the work runs, not when it is queued: with pause, resume and pause waiting,
        // each sees the state the one before it left.
        if (h.background || !h.app) return;
        h.background = true;
        // Held touches are cancelled before the game is told, as their ends may not arrive once
        // the activity is paused.
        eng::Director::instance().getEventDispatcher().cancelAllTouches();
        h.app->applicationDidEnterBackground();
    });
}

void resume() {
    onDrawingThreadDo([] {
        Host& h = host();
        if (!h.background || !h.app) return;
        h.background = false;
        // The time spent in the background is no frame's.
        h.frameClockRunning = false;
        h.app->applicationWillEnterForeground();
    });
}

void touches(eng::TouchPhase phase, const std::vector<eng::TouchInput>& screenPoints) {
    if (screenPoints.empty()) return;
    // The points are copied because the caller's vector may be gone when the work runs. Conversion
    // waits until then too, so it uses the director's resolution of that moment and reads it on
    // the drawing thread.
    onDrawingThreadDo([phase, screenPoints] {
        eng::Director& director = eng::Director::instance();
        std::vector<eng::TouchInput> design = screenPoints;
        for (eng::TouchInput& t : design) t.location = director.windowToDesign(t.location);
        director.getEventDispatcher().injectTouches(phase, design);
    });
}

bool key(int androidKeyCode, bool down) {
    int code = 0;
    if (androidKeyCode == kAndroidKeyBack) {
        code = eng::kKeyBack;
    } else if (androidKeyCode == kAndroidKeyMenu) {
        code = eng::kKeyMenu;
    } else {
        return false;
    }
    onDrawingThreadDo([code, down] {
        eng::EventDispatcher& events = eng::Director::instance().getEventDispatcher();
        if (down) {
            events.injectKeyPressed(code);
        } else {
            events.injectKeyReleased(code);
        }
    });
    // Depends on the key code alone, since the work may still be queued; true does not mean that a
    // listener has handled the key.
    return true;
}

void acceleration(float x, float y, float z, int64_t timestampNanos) {
    // A z reading of 9.80665 gives gz = -1, and 1500000000 ns gives 1.5 seconds.
    const double gx = -double(x) / kStandardGravity, gy = -double(y) / kStandardGravity,
                 gz = -double(z) / kStandardGravity, seconds = double(timestampNanos) / 1e9;
    onDrawingThreadDo([gx, gy, gz, seconds] {
        eng::Director::instance().getEventDispatcher().injectAcceleration(gx, gy, gz, seconds);
    });
}

// Read without the lock, so call it on the drawing thread; Host keeps ownership.
GameApp* application() {
    return host().app.get();
}

render::GlesRenderer* renderer() {
    return host().renderer.get();
}

void resetForTests() {
    Host& h = host();
    eng::Director& director = eng::Director::instance();
    // The order matters: the director shuts down while the application and renderer still exist,
    // and is reset before the renderer goes.
    director.shutDown();
    h.app.reset();
    director.resetForTests();
    h.renderer.reset();
    eng::Application::setViewFactory(nullptr);
    eng::AudioEngine::instance().reset();
    h.frameClockRunning = false;
    h.background = false;
    h.toldNoSurface = false;
    // Locked only now, so the teardown above can still call onDrawingThread.
    std::lock_guard<std::mutex> lock(h.mutex);
    h.dataDir.clear();
    h.assetDir.clear();
    h.launched = false;
    h.drawingThread = std::thread::id();
}

}  // namespace TVRJniHost
