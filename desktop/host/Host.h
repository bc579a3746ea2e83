#pragma once
// What the headless loop and the window share: the engine set-up from the
// command line, the application object's lifecycle calls, the frame step,
// and the services scripts use (screenshots, background and foreground,
// shake, quit, output paths). The loops themselves are HeadlessLoop and
// WindowLoop. Main thread only; one per process.
#include <memory>
#include <string>

#include "desktop/host/HostSettings.h"
#include "desktop/host/SessionRecorder.h"
#include "desktop/script/ScriptCommand.h"
#include "rules/DesignSize.h"

namespace eng {
class Application;
}

namespace desktop {

class OffscreenFrame;

class Host : public ScriptHost {
public:
    // The design area every frame is laid out in (the game's).
    static constexpr float kDesignWidth = rules::kDesignWidth, kDesignHeight = rules::kDesignHeight;

    // Sets the engine up from settings: data directory, asset search paths,
    // random seed, wall clock, default design size and frame interval.
    explicit Host(const HostSettings& settings);
    ~Host() override;

    // Makes the application through the registered factory and runs its
    // launch callback. False without a factory or when launching failed.
    bool launch();
    eng::Application* application() const { return app_.get(); }

    // One frame of dt seconds: the director's step, then what input
    // emulation owes the frame (the resting reading after a shake).
    void runFrame(float dt);
    bool quitRequested() const { return quit_; }
    bool inBackground() const { return background_; }

    // ScriptHost
    double frameInterval() const override;
    std::string screenshot(const std::string& path) override;
    void enterBackground() override;
    void enterForeground() override;
    void shake() override;
    void requestQuit() override { quit_ = true; }
    std::string outputPath(const std::string& name) const override;

    const HostSettings& settings() const { return settings_; }
    // With --record: the session being written (else not open). Frames then
    // run at the fixed frame interval whatever dt the loop passes.
    SessionRecorder& recorder() { return recorder_; }
    // "" or why the --record file could not be made (the run then stops).
    const std::string& recordError() const { return recordError_; }

    // Tears down in a safe order: the application, the running scene, the
    // offscreen frame. Also run by the destructor.
    void shutdown();

private:
    HostSettings settings_;
    std::unique_ptr<eng::Application> app_;
    std::unique_ptr<OffscreenFrame> offscreen_;
    bool quit_ = false;
    bool background_ = false;
    int restReadingIn_ = -1;  // frames until the resting reading after a shake
    SessionRecorder recorder_;
    std::string recordError_;
};

}  // namespace desktop
