/*
 * Prepares the engine from the settings, creates the application and carries it from launch
 * through its frames to teardown. The constructor fixes seed and clock before the application
 * exists, launch() makes it, and a loop then calls runFrame() until quitRequested() turns true.
 * The recorder is called around each frame's step and told of moves to the background and back.
 * Screenshots draw the running scene without stepping it.
 */
#include "desktop/host/Host.h"

#include <cstdlib>

#include "desktop/host/HostHooks.h"
#include "desktop/presenter/OffscreenFrame.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace desktop {

namespace {

// A shake: one reading well above the game's 1.5 g threshold, then the
// device at rest, as a phone's sensor would report a frame later.
constexpr double kShakeX = 2.2, kShakeY = 0.4, kShakeZ = -1.0;

// An empty dir stays empty; adding a slash would turn it into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

}  // namespace

Host::Host(const HostSettings& settings) : settings_(settings) {
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!settings.dataDir.empty()) {
        eng::FileUtils::createDirectories(settings.dataDir);
        files.setWritablePath(settings.dataDir);
    }
    const std::string& assets = settings.assets;
    if (!assets.empty()) {
        if (!eng::FileUtils::isDirectoryExist(assets) && eng::FileUtils::archivePartOf(assets).empty()) {
            eng::log("DESKTOP: asset folder \"%s\" does not exist; images and sounds will be missing",
                     assets.c_str());
        } else {
            eng::log("DESKTOP: assets from %s", assets.c_str());
        }
        files.setSearchPaths({withSlash(assets)});
    } else {
        eng::log("DESKTOP: no asset folder (give --assets DIR)");
    }
    if (!settings.record.empty()) {
        // A recorded session starts from a known seed and a clock that moves
        // with the frames, so that its replay meets the same draws and times.
        if (!settings_.hasSeed) settings_.seed = static_cast<long>(eng::Clock::nowSeconds());
        if (!settings_.hasClock) settings_.clockEpoch = eng::Clock::nowSeconds();
        // Both flags are set so that the two checks below act on the values chosen here.
        settings_.hasSeed = settings_.hasClock = true;
    }
    if (settings_.hasSeed) srand48(settings_.seed);
    if (settings_.hasClock) eng::Clock::setManualSeconds(settings_.clockEpoch);
    eng::Director& director = eng::Director::instance();
    director.setClockFollowsFrames(true);  // acts only while the clock is manual
    director.setDesignResolution(eng::Size(kDesignWidth, kDesignHeight), eng::ResolutionPolicy::ExactFit);
    director.setWindowSize(eng::Size(kDesignWidth, kDesignHeight));
    director.setAnimationInterval(1.0 / 60);
    director.setTerminateHandler([this] { quit_ = true; });
    // Stored only now, so that later readers get the seed and clock chosen for a recording and not
    // just what the command line gave.
    HostSettings::current() = settings_;
    // Opened after the clock was made manual, since open() takes its starting time from
    // eng::Clock. The observer is attached only when the file opened; otherwise recordError_ holds
    // the reason.
    if (!settings_.record.empty()) {
        recordError_ =
            recorder_.open(settings_.record, settings_.clockEpoch, settings_.seed, settings_.deviceId);
        if (recordError_.empty()) director.getEventDispatcher().setInputObserver(&recorder_);
    }
}

Host::~Host() {
    shutdown();
}

// A missing factory and one that returns null both end at the first message.
bool Host::launch() {
    const AppFactory& factory = appFactory();
    if (factory) app_ = factory();
    if (!app_) {
        eng::log("DESKTOP: no application is registered to run");
        return false;
    }
    if (!app_->applicationDidFinishLaunching()) {
        eng::log("DESKTOP: the application did not finish launching");
        return false;
    }
    return true;
}

// While recording, the caller's dt is dropped for the fixed interval, because the file stores
// frame counts and not durations. beforeFrame() must precede the step and frameDone() follow it,
// or the frame's own clock advance would be written as a jump.
void Host::runFrame(float dt) {
    if (recorder_.isOpen()) {
        dt = float(frameInterval());
        recorder_.beforeFrame();
    }
    eng::Director::instance().mainLoop(dt);
    recorder_.frameDone();
    // shake() sets 1, so the first step after it still runs with the strong reading; the count
    // then reaches 0, the resting reading goes out and -1 disarms it.
    if (restReadingIn_ > 0 && --restReadingIn_ == 0) {
        eng::Director::instance().getEventDispatcher().injectAcceleration(0, 0, -1.0);
        restReadingIn_ = -1;
    }
}

double Host::frameInterval() const {
    return eng::Director::instance().getAnimationInterval();
}

std::string Host::screenshot(const std::string& path) {
    if (!offscreen_) offscreen_ = std::make_unique<OffscreenFrame>(int(kDesignWidth), int(kDesignHeight));
    if (!offscreen_->ok()) return "no software renderer for screenshots";
    eng::Director& director = eng::Director::instance();
    offscreen_->draw(director.getRunningScene(), director.getDesignResolution());
    std::string error;
    if (!offscreen_->savePng(path, &error)) return error;
    return "";
}

// A second call before enterForeground() does nothing, so the application is told once per pause.
// Touches are cancelled before it hears of the pause.
void Host::enterBackground() {
    if (background_) return;
    background_ = true;
    recorder_.background();
    eng::Director::instance().getEventDispatcher().cancelAllTouches();
    if (app_) app_->applicationDidEnterBackground();
}

void Host::enterForeground() {
    if (!background_) return;
    background_ = false;
    recorder_.foreground();
    if (app_) app_->applicationWillEnterForeground();
}

// The reading's length is the root of 4.84 + 0.16 + 1, about 2.45.
void Host::shake() {
    eng::Director::instance().getEventDispatcher().injectAcceleration(kShakeX, kShakeY, kShakeZ);
    restReadingIn_ = 1;
}

// With shots "out", "a.png" becomes "out/a.png"; empty and absolute names pass unchanged.
std::string Host::outputPath(const std::string& name) const {
    if (name.empty() || name[0] == '/' || settings_.shots.empty()) return name;
    return withSlash(settings_.shots) + name;
}

// Runs again from the destructor after an explicit call, so a step added here must bear repeating.
void Host::shutdown() {
    // Usage events sent just before the end (the last purchase's "Pay") get a
    // moment to go out; a server that does not answer costs at most that.
    eng::HttpClient* http = eng::HttpClient::existingInstance();
    if (http && !http->waitUntilIdle(std::chrono::seconds(2)))
        eng::log("DESKTOP: requests still unanswered at exit are dropped");
    eng::Director& director = eng::Director::instance();
    // The observer is detached first, so that the dispatcher does not call a closed recorder and
    // the teardown below is not recorded.
    if (recorder_.isOpen()) {
        director.getEventDispatcher().setInputObserver(nullptr);
        recorder_.close();
    }
    // The director is shut down while the application object still exists.
    director.shutDown();
    app_.reset();
    offscreen_.reset();
}

}  // namespace desktop
