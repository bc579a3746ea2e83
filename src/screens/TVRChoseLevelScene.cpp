#include "screens/TVRChoseLevelScene.h"

#include "engine/Scene.h"

eng::Scene* TVRChoseLevelScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRChoseLevelScene* layer = eng::createNode<TVRChoseLevelScene>()) scene->addChild(layer);
    return scene;
}

bool TVRChoseLevelScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRChoseLevelScene");
    return true;
}
