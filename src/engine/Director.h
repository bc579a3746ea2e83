#pragma once
// The frame loop and the running scene. One per program (instance()), used on
// the main thread only. The host calls mainLoop(dt) once per frame with the
// frame's length; the director never reads a clock itself.
//
// One mainLoop(dt) step, in this order:
//   1. a scene replacement or end() requested earlier takes effect: the old
//      scene leaves the stage (onExit in the order Node describes),
//      is cleaned up and released; the new one enters;
//   2. work posted with runOnMainThread runs;
//   3. unless paused: timers (Scheduler), then actions (ActionManager);
//   4. with a renderer attached, the running scene is drawn;
//   5. the autorelease pool is drained;
//   6. optionally the manual Clock advances by dt (setClockFollowsFrames);
//   7. the frame-end handlers run.
// Scene-change handlers run right after a scene replacement has taken effect
// (the old scene left, the new one entered), after runWithScene entered the
// first scene, and after end() retired the running scene, before the
// terminate handler. Pausing stops timers and actions only: input, drawing
// and the frame-end handlers go on.
#include <functional>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/CallbackList.h"
#include "engine/EventDispatcher.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Scheduler.h"

namespace eng {

class Renderer;
class Scene;

enum class ResolutionPolicy {
    // The whole design area fills the window; each axis scaled on its own.
    ExactFit,
};

class Director {
public:
    static Director& instance();

    // ---- scenes ----
    // Makes scene (not null) the running scene at once: it enters the stage
    // now. With a scene already running this acts as replaceScene.
    void runWithScene(Scene* scene);
    // scene (not null) replaces the running one at the start of the next
    // frame. The last request of a frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    // The scene waiting to replace the running one, or null.
    Scene* getNextScene() const { return next_.get(); }

    // ---- pause / end ----
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // At the start of the next frame the running scene leaves the stage and
    // is released, then the host's terminate handler runs (once).
    void end();
    bool hasEnded() const { return ended_; }
    // A host going away: forgets its terminate handler and renderer, and the
    // running scene leaves the stage now (one frame of dt 0), while the
    // application object its nodes may reach is still alive.
    void shutDown();
    void setTerminateHandler(std::function<void()> handler) { terminate_ = std::move(handler); }

    // ---- sizes (points) ----
    void setDesignResolution(Size design, ResolutionPolicy policy = ResolutionPolicy::ExactFit);
    Size getDesignResolution() const { return design_; }
    // Window size in the host's pixels.
    void setWindowSize(Size window);
    Size getWindowSize() const { return window_; }
    // The design area: what layers and scenes cover.
    Size getWinSize() const { return design_; }
    Size getVisibleSize() const { return design_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Window pixel (origin top left, y down) to design point (origin bottom
    // left, y up), and back.
    Vec2 windowToDesign(Vec2 windowPoint) const;
    Vec2 designToWindow(Vec2 designPoint) const;

    // ---- frames ----
    // The frame length the host should aim for, in seconds (e.g. 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void mainLoop(float dt);
    // Frames run so far.
    uint64_t getTotalFrames() const { return frames_; }
    // The dt of the frame being run (or the last one).
    float getDeltaTime() const { return dt_; }
    // Not owned; null detaches. Must outlive its attachment.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Headless runs: when on and the Clock is manual, each mainLoop(dt)
    // advances it by dt (sub-microsecond remainders carried over).
    void setClockFollowsFrames(bool on) { clockFollowsFrames_ = on; }

    // ---- caches ----
    // Handlers that drop cached resources nothing uses (textures, frames);
    // purgeCachedData runs them all.
    void addPurgeHandler(std::function<void()> handler) { purgeHandlers_.push_back(std::move(handler)); }
    void purgeCachedData();

    // ---- frame-end and scene-change work ----
    // For work that belongs to a settled moment, such as saving what changed
    // during the frame. Each add returns an id for the matching remove
    // (unknown ids and 0 are ignored); a handler removed while the handlers
    // run is not called again. The owner of a handler removes it before the
    // objects it reaches go.
    int addFrameEndHandler(std::function<void()> handler) {
        return frameEndHandlers_.add(std::move(handler));
    }
    void removeFrameEndHandler(int id) { frameEndHandlers_.remove(id); }
    int addSceneChangeHandler(std::function<void()> handler) {
        return sceneChangeHandlers_.add(std::move(handler));
    }
    void removeSceneChangeHandler(int id) { sceneChangeHandlers_.remove(id); }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    EventDispatcher& getEventDispatcher() { return events_; }

    // Tests: drops the scenes (leaving the stage), timers, actions,
    // listeners, touches and queued main-thread work; drains the pool;
    // unpauses; restores the default sizes and interval; forgets the renderer
    // and the terminate handler (purge, frame-end and scene-change handlers
    // stay: their owners remove them).
    void resetForTests();

private:
    Director();
    void applyPendingScene();
    void retire(Scene* scene);

    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    bool ended_ = false;
    bool endRequested_ = false;
    std::function<void()> terminate_;
    Size design_;
    Size window_;
    double interval_ = 1.0 / 60;
    uint64_t frames_ = 0;
    float dt_ = 0;
    Renderer* renderer_ = nullptr;
    bool clockFollowsFrames_ = false;
    double clockRemainderMicros_ = 0;
    std::vector<std::function<void()>> purgeHandlers_;
    CallbackList frameEndHandlers_;
    CallbackList sceneChangeHandlers_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
};

}  // namespace eng
