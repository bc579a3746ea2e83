/*
 * Logs the start, then builds the application object, through make when given.
 */
#include "app/TVRStartUp.h"

#include "app/GameApp.h"
#include "engine/Log.h"

GameApp* TVRStartUp(const std::function<GameApp*()>& make) {
    eng::log("APP: start-up, creating the application object");
    return make ? make() : new GameApp();
}
