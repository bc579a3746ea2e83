#include "play/TVRPlayScene.h"

#include "engine/Scene.h"

eng::Scene* TVRPlayScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRPlayScene* layer = eng::createNode<TVRPlayScene>()) scene->addChild(layer);
    return scene;
}

bool TVRPlayScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRPlayScene");
    return true;
}
