#pragma once
// The game in a browser page: the WebGL canvas and the GLES 2 renderer on it,
// the application object over the browser's platform side and sound, one
// frame per animation frame of the browser, the page hidden and shown as
// background and foreground, and the data folder written back to IndexedDB
// at the end of each frame that saved. Input arrives through WebInput. Main
// thread only (the browser's); one per page.
#include <memory>
#include <string>

#include "engine/Geometry.h"

class GameApp;
namespace render {
class GlesRenderer;
}

namespace web {

class WebPlatform;

class WebHost {
public:
    static WebHost& instance();

    // Sets the engine up (assets, data folder, design size, seed from the
    // page's ?seed=N, the tracking address from ?track-url=ADDRESS), makes the WebGL context on the canvas
    // (the page says so when there is none), launches the game and starts the frames.
    void start(const std::string& assetDir, const std::string& dataDir);
    // One frame at the browser's time (milliseconds).
    void frame(double nowMs);
    // The page was hidden / shown again; leaving saves as hiding does.
    void background();
    void foreground();
    void leaving();

    // Page coordinates (CSS pixels from the page's top left) to the design
    // area's, through the canvas's place on the page.
    eng::Vec2 pageToDesign(double pageX, double pageY) const;

    bool started() const { return app_ != nullptr; }
    bool inBackground() const { return background_; }
    // Frames run, and the main thread's time the last one took (ms).
    unsigned long frames() const { return frames_; }
    double lastFrameMs() const { return lastFrameMs_; }

private:
    void fitCanvas();

    std::unique_ptr<WebPlatform> platform_;
    std::unique_ptr<GameApp> app_;
    std::unique_ptr<render::GlesRenderer> renderer_;
    double lastNow_ = -1;
    bool background_ = false;
    bool firstFrameShown_ = false;
    unsigned long frames_ = 0;
    double lastFrameMs_ = 0;
    int outW_ = 0, outH_ = 0;
    double cssW_ = 0, cssH_ = 0;
};

}  // namespace web
