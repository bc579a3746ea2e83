/*
 * Small helpers shared by the menu screens, which reach the game through the shared application
 * object and the default resource manager. The lookups of configuration and player record pass a
 * missing application on as null, so callers test what they get. The input helpers share one timer
 * key per layer, which ties pausing, delayed resuming and the pending check together.
 */
#include "screens/ScreenKit.h"

#include "app/GameApp.h"
#include "app/TVRResourceManager.h"
#include "app/TVRSound.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "store/TVRGameStates.h"

namespace screens {

namespace {
const char kResumeKey[] = "scheduleTick";
}

GameApp* app() {
    return GameApp::sharedGameApp();
}

TVRConfig* config() {
    GameApp* a = app();
    return a ? a->config : nullptr;
}

TVRGameStates* states() {
    GameApp* a = app();
    return a ? a->gameStates : nullptr;
}

bool musicOn() {
    TVRGameStates* s = states();
    return s && s->getIsMusic();
}

void playClick() {
    GameApp* a = app();
    if (a && a->sound && musicOn()) a->sound->playButtonClickSound();
}

std::string mapped(const std::string& logicalName) {
    eng::String* name = TVRResourceManager::defaultResourceManager()->getImageName(logicalName);
    return name ? name->str() : std::string();
}

eng::Vec2 at(const std::string& itemPosition) {
    return TVRResourceManager::defaultResourceManager()->getItemPosition(itemPosition);
}

eng::Sprite* frameSprite(const std::string& logicalImage, const std::string& name) {
    eng::Sprite* s = eng::Sprite::createWithSpriteFrameName(mapped(logicalImage));
    s->setName(name);
    return s;
}

eng::LabelBMFont* fontLabel(const std::string& text, const std::string& logicalFont,
                            const std::string& name) {
    eng::LabelBMFont* label = eng::LabelBMFont::create(text, mapped(logicalFont));
    label->setName(name);
    return label;
}

eng::MenuItemImage* frameItem(const std::string& normal, const std::string& selected,
                              const std::string& position, const std::string& name,
                              eng::MenuItem::Callback callback) {
    eng::MenuItemImage* item =
        eng::MenuItemImage::createWithFrameNames(mapped(normal), mapped(selected), "", std::move(callback));
    item->setName(name);
    // An empty position name leaves the item unplaced; the caller then has to position it.
    if (!position.empty()) item->setPosition(at(position));
    return item;
}

void placeRightEdge(eng::Node* label, eng::Vec2 p) {
    // With x at 300 and a label 80 wide the centre goes to 260. The width depends on the text, so
    // call this again after the text changes.
    label->setPosition(eng::Vec2(p.x - label->getContentSize().width / 2, p.y));
}

void pauseOwnInput(eng::Layer* layer) {
    // A resume still waiting is dropped first; otherwise it would fire under the new dialog and
    // wake the listeners paused here.
    layer->unschedule(kResumeKey);
    eng::Director::instance().getEventDispatcher().pauseEventListenersForTarget(layer);
}

void resumeOwnInput(eng::Layer* layer) {
    eng::Director::instance().getEventDispatcher().resumeEventListenersForTarget(layer);
}

void resumeOwnInputLater(eng::Layer* layer) {
    layer->schedule(
        [layer](float) {
            // Removing the key on the first run turns the repeating timer into a single shot.
            layer->unschedule(kResumeKey);
            resumeOwnInput(layer);
        },
        kInputResumeDelay, kResumeKey);
}

bool isResumePending(const eng::Layer* layer) {
    return layer->isScheduled(kResumeKey);
}

}  // namespace screens
