/*
 * Shows a centred picture and starts a timer in init; when it fires, runMain asks the scene table
 * for the home screen. The table must therefore be filled before the timer runs out.
 */
#include "app/TVRSplashLayer.h"

#include "app/GameApp.h"
#include "app/TVRScenes.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {
constexpr float kSplashSeconds = 0.5f;
const char kRunMainKey[] = "runMain";
}  // namespace

eng::Scene* TVRSplashLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If no layer could be made, the scene is returned empty.
    if (TVRSplashLayer* layer = eng::createNode<TVRSplashLayer>()) scene->addChild(layer);
    return scene;
}

bool TVRSplashLayer::init() {
    if (!eng::Layer::init()) return false;
    eng::Size size = eng::Director::instance().getWinSize();
    eng::Sprite* logo = eng::Sprite::create("quorbit.png");
    logo->setName("logo");
    logo->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    addChild(logo);
    schedule([this](float dt) { runMain(dt); }, kSplashSeconds, kRunMainKey);
    if (GameApp* app = GameApp::sharedGameApp()) app->showOrCloseAdMob(false, eng::Vec2(0, 0));
    return true;
}

void TVRSplashLayer::runMain(float) {
    // Removing the timer first keeps it from firing again and asking for a second home scene.
    unschedule(kRunMainKey);
    TVRScenes::show(TVRSceneId::Home);
}
