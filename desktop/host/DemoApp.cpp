/*
 * Shows the demo scene at the host's design size, and stops the director and the sound while the
 * program is in the background.
 */
#include "desktop/host/DemoApp.h"

#include "desktop/host/DemoScene.h"
#include "desktop/host/Host.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"

namespace desktop {

bool DemoApp::applicationDidFinishLaunching() {
    createView("tovrana");
    eng::Director& director = eng::Director::instance();
    director.setDesignResolution(eng::Size(Host::kDesignWidth, Host::kDesignHeight),
                                 eng::ResolutionPolicy::ExactFit);
    // Seconds per frame: 1/60 is about 16.7 ms.
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(DemoScene::create());
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    // Each pause here is undone in applicationWillEnterForeground; keep the two lists matched, or
    // something stays stopped after the return.
    eng::Director::instance().pause();
    eng::AudioEngine::instance().pauseMusic();
    eng::AudioEngine::instance().pauseAllEffects();
}

void DemoApp::applicationWillEnterForeground() {
    eng::Director::instance().resume();
    eng::AudioEngine::instance().resumeMusic();
    eng::AudioEngine::instance().resumeAllEffects();
}

}  // namespace desktop
