#include "app/TVRStartUp.h"

#include "app/GameApp.h"
#include "app/TVRScenes.h"
#include "engine/Log.h"
#include "play/TVRPlayScene.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/TVRMainScene.h"

void TVRFillSceneTable() {
    TVRScenes::set(TVRSceneId::Home, &TVRMainScene::scene);
    TVRScenes::set(TVRSceneId::Selection, &TVRChoseLevelScene::scene);
    TVRScenes::set(TVRSceneId::Machine, &TVRPlayScene::scene);
}

GameApp* TVRStartUp(const std::function<GameApp*()>& make) {
    eng::log("APP: start-up, creating the application object");
    TVRFillSceneTable();
    return make ? make() : new GameApp();
}
