#include "screens/TVRMainScene.h"

#include <string>

#include "app/GameApp.h"
#include "app/TVRResourceManager.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/Scene.h"
#include "store/TVRGameStates.h"

namespace {

std::string fontFile() {
    eng::String* name = TVRResourceManager::defaultResourceManager()->getImageName("font_books14");
    return name ? name->str() : std::string();
}

}  // namespace

eng::Scene* TVRMainScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (TVRMainScene* layer = eng::createNode<TVRMainScene>()) scene->addChild(layer);
    return scene;
}

bool TVRMainScene::init() {
    if (!eng::Layer::init()) return false;
    setName("TVRMainScene");
    eng::Size size = eng::Director::instance().getWinSize();
    std::string font = fontFile();
    coinLabel = eng::LabelBMFont::create("", font);
    coinLabel->setName("coinLabel");
    coinLabel->setPosition(eng::Vec2(size.width / 2, size.height * 0.55f));
    addChild(coinLabel, 4);
    levelLabel = eng::LabelBMFont::create("", font);
    levelLabel->setName("levelLabel");
    levelLabel->setPosition(eng::Vec2(size.width / 2, size.height * 0.45f));
    addChild(levelLabel, 4);
    refresh(0);
    schedule([this](float dt) { refresh(dt); }, 1.0f / 60, "refresh");
    return true;
}

void TVRMainScene::refresh(float) {
    GameApp* app = GameApp::sharedGameApp();
    if (!app || !app->gameStates) return;
    std::string coins = "Coins " + std::to_string(app->gameStates->getCurrentCoinToday());
    std::string level = "Level " + std::to_string(app->gameStates->getLevel());
    if (coinLabel->getString() != coins) coinLabel->setString(coins);
    if (levelLabel->getString() != level) levelLabel->setString(level);
}
