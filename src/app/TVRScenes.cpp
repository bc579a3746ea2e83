/*
 * Keeps one scene-building function per screen id; set stores it, make calls it, and show hands
 * the result to the director.
 */
#include "app/TVRScenes.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace TVRScenes {

namespace {

// Ids index the table directly, with no range check, so a new TVRSceneId needs this count raised.
constexpr int kSceneCount = 3;

TVRScenes::Maker g_makers[kSceneCount] = {};

const char* nameOf(TVRSceneId id) {
    switch (id) {
        case TVRSceneId::Home:
            return "home";
        case TVRSceneId::Selection:
            return "selection";
        case TVRSceneId::Machine:
            return "machine";
    }
    return "?";
}

}  // namespace

void set(TVRSceneId id, Maker make) {
    g_makers[static_cast<int>(id)] = make;
}

eng::Scene* make(TVRSceneId id) {
    Maker m = g_makers[static_cast<int>(id)];
    if (!m) {
        eng::log("APP: no scene is set for the %s screen (TVRFillSceneTable not called)", nameOf(id));
        return nullptr;
    }
    return m();
}

bool show(TVRSceneId id) {
    eng::Scene* scene = make(id);
    // Without a new scene the running one stays in place.
    if (!scene) return false;
    eng::Director::instance().replaceScene(scene);
    return true;
}

}  // namespace TVRScenes
