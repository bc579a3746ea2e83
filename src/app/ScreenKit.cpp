/*
 * Gives the screens access to the application's objects without assuming that it exists, creates
 * named sprites, labels and menu items, and switches a layer's own input off and on. The delayed
 * resume runs under one schedule key, which ties pausing, resuming and the pending check together.
 */
#include "app/ScreenKit.h"

#include "app/GameApp.h"
#include "app/TVRNodes.h"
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
    return a ? a->config.get() : nullptr;
}

const TVRConfig& settings() {
    // Without an application this falls back to a constants-only configuration, built once on
    // first need, so callers always get a valid reference.
    if (const TVRConfig* c = config()) return *c;
    static const eng::RefPtr<TVRConfig> constants = eng::adopt(new TVRConfig(TVRConfig::ConstantsOnly{}));
    return *constants;
}

TVRGameStates* states() {
    GameApp* a = app();
    return a ? a->gameStates.get() : nullptr;
}

eng::Sprite* frameSprite(const std::string& logicalImage, const std::string& name) {
    eng::Sprite* s = TVRNodes::sprite(logicalImage);
    s->setName(name);
    return s;
}

eng::LabelBMFont* fontLabel(const std::string& text, const std::string& logicalFont,
                            const std::string& name) {
    eng::LabelBMFont* label = TVRNodes::label(text, logicalFont);
    label->setName(name);
    return label;
}

eng::MenuItemImage* frameItem(const std::string& normal, const std::string& selected,
                              const std::string& position, const std::string& name,
                              eng::MenuItem::Callback callback) {
    eng::MenuItemImage* item = TVRNodes::item(normal, selected, "", std::move(callback));
    item->setName(name);
    // An empty position name leaves the item where it was created, for the caller to place.
    if (!position.empty()) item->setPosition(TVRNodes::position(position));
    return item;
}

void pauseOwnInput(eng::Layer* layer) {
    // Cancels a delayed resume first; one started earlier would otherwise switch input back on
    // during this pause.
    layer->unschedule(kResumeKey);
    eng::Director::instance().getEventDispatcher().pauseEventListenersForTarget(layer);
}

void resumeOwnInput(eng::Layer* layer) {
    eng::Director::instance().getEventDispatcher().resumeEventListenersForTarget(layer);
}

void resumeOwnInputLater(eng::Layer* layer) {
    layer->schedule(
        [layer](float) {
            layer->unschedule(kResumeKey);
            resumeOwnInput(layer);
        },
        kInputResumeDelay, kResumeKey);
}

bool isResumePending(const eng::Layer* layer) {
    // True from resumeOwnInputLater until its tick runs or pauseOwnInput cancels it.
    return layer->isScheduled(kResumeKey);
}

}  // namespace screens
