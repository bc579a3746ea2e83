/*
 * Runs the frame loop and owns the running scene. replaceScene() and end() only record a wish
 * while a scene is running; mainLoop() carries it out at the start of the next frame, before
 * queued tasks, timers, actions and drawing. Leaving scenes go through retire(), and changes made
 * by runWithScene() or the frame loop are announced to the scene change handlers. The size setters
 * refuse values that aren't positive, which the coordinate conversions rely on when they divide.
 */
#include "engine/Director.h"

#include <cmath>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace eng {

namespace {
constexpr Size kDefaultSize{480, 800};
}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* director = new Director;
    return *director;
}

Director::Director() : design_(kDefaultSize), window_(kDefaultSize) {}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: runWithScene with no scene ignored");
        return;
    }
    if (running_) {
        log("DIRECTOR: runWithScene with a scene already running; replacing it next frame");
        replaceScene(scene);
        return;
    }
    running_ = scene;
    scene->enterStage();
    // Entering runs the scene's own code, which may end up changing running_; a scene that is no
    // longer the running one isn't finished.
    if (running_ == scene) scene->finishEnterStage();
    sceneChangeHandlers_.run();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("DIRECTOR: replaceScene with no scene ignored");
        return;
    }
    if (!running_) {
        runWithScene(scene);
        return;
    }
    // Several calls within a frame overwrite each other, and the last one wins.
    next_ = scene;
}

void Director::retire(Scene* scene) {
    if (scene->isRunning()) scene->exitStage();
    scene->cleanup();
}

void Director::applyPendingScene() {
    // Ending takes precedence: a scene waiting in next_ is dropped without ever entering the
    // stage.
    if (endRequested_) {
        endRequested_ = false;
        next_.reset();
        if (running_) {
            // old keeps the scene alive until retire() is through, while running_ is already
            // empty.
            RefPtr<Scene> old = running_;
            running_.reset();
            retire(old.get());
        }
        ended_ = true;
        sceneChangeHandlers_.run();
        if (terminate_) {
            // Moved out before the call, so the handler runs once and may itself set terminate_
            // again.
            auto handler = std::move(terminate_);
            terminate_ = nullptr;
            handler();
        }
        return;
    }
    if (!next_) return;
    RefPtr<Scene> incoming = next_;
    // Emptied before the new scene enters, so a replaceScene() made while it enters is kept for
    // the next frame.
    next_.reset();
    if (running_) {
        // The old scene leaves the stage first, then goes.
        RefPtr<Scene> old = running_;
        running_.reset();
        retire(old.get());
    }
    running_ = incoming;
    incoming->enterStage();
    if (running_.get() == incoming.get()) incoming->finishEnterStage();
    sceneChangeHandlers_.run();
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    paused_ = false;
}

void Director::end() {
    if (ended_) return;
    endRequested_ = true;
}

void Director::shutDown() {
    // Cleared first, so the last pass through mainLoop() retires the scene without calling the
    // terminate handler or drawing.
    terminate_ = nullptr;
    renderer_ = nullptr;
    if (running_ && !ended_) {
        end();
        mainLoop(0);
    }
}

void Director::setDesignResolution(Size design, ResolutionPolicy) {
    if (design.width <= 0 || design.height <= 0) {
        log("DIRECTOR: ignoring design resolution %gx%g", design.width, design.height);
        return;
    }
    design_ = design;
}

void Director::setWindowSize(Size window) {
    if (window.width <= 0 || window.height <= 0) {
        log("DIRECTOR: ignoring window size %gx%g", window.width, window.height);
        return;
    }
    window_ = window;
}

// Window y runs down from the top, design y up from the bottom. With a 480x800 design in a
// 960x1600 window, (480, 400) becomes (240, 600), and designToWindow() turns it back.
Vec2 Director::windowToDesign(Vec2 p) const {
    return {p.x * design_.width / window_.width, (window_.height - p.y) * design_.height / window_.height};
}

Vec2 Director::designToWindow(Vec2 p) const {
    return {p.x * window_.width / design_.width, window_.height - p.y * window_.height / design_.height};
}

void Director::setAnimationInterval(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) {
        log("DIRECTOR: ignoring animation interval %g", seconds);
        return;
    }
    interval_ = seconds;
}

void Director::mainLoop(float dt) {
    // Negative, NaN and infinite steps count as 0, so they can't upset timers, actions or the
    // clock.
    if (!(dt >= 0) || std::isinf(dt)) dt = 0;
    dt_ = dt;
    applyPendingScene();
    // Queued tasks run even while paused; only timers and actions stand still.
    MainThreadQueue::instance().runPending();
    if (!paused_) {
        scheduler_.update(dt);
        actions_.update(dt);
    }
    if (renderer_ && running_) {
        renderer_->beginFrame(design_);
        running_->visit(*renderer_, AffineTransform::identity(), 255);
        renderer_->endFrame();
    }
    // Drained after drawing, so objects autoreleased during the updates last through the frame
    // that uses them.
    AutoreleasePool::current().drain();
    if (clockFollowsFrames_ && Clock::isManual()) {
        // The fraction is carried over so that it isn't lost: steps of 1/60 s advance the clock by
        // 16666, 16667 and 16667 microseconds, together 50000.
        clockRemainderMicros_ += static_cast<double>(dt) * 1e6;
        auto whole = static_cast<int64_t>(std::floor(clockRemainderMicros_));
        clockRemainderMicros_ -= static_cast<double>(whole);
        if (whole) Clock::advance(whole);
    }
    ++frames_;
    frameEndHandlers_.run();
}

void Director::purgeCachedData() {
    for (auto& handler : purgeHandlers_) handler();
}

// The scene is retired first, while the scheduler, actions and events it may use are still in
// place. Scene change, frame end and purge handlers stay registered.
void Director::resetForTests() {
    next_.reset();
    if (running_) {
        RefPtr<Scene> old = running_;
        running_.reset();
        retire(old.get());
    }
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    events_.removeAllEventListeners();
    events_.forgetAllTouches();
    MainThreadQueue::instance().clear();
    AutoreleasePool::current().drain();
    paused_ = false;
    ended_ = false;
    endRequested_ = false;
    terminate_ = nullptr;
    design_ = kDefaultSize;
    window_ = kDefaultSize;
    interval_ = 1.0 / 60;
    frames_ = 0;
    dt_ = 0;
    renderer_ = nullptr;
    clockFollowsFrames_ = false;
    clockRemainderMicros_ = 0;
}

}  // namespace eng
