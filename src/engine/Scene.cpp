/*
 * Builds scene nodes sized from the director's window size during init.
 */
#include "engine/Scene.h"

#include "engine/Director.h"

namespace eng {

Scene* Scene::create() {
    return createNode<Scene>();
}

bool Scene::init() {
    setContentSize(Director::instance().getWinSize());
    return true;
}

}  // namespace eng
