#include "app/TVRStartUp.h"

#include "app/GameApp.h"
#include "engine/Log.h"

GameApp* TVRStartUp() {
    eng::log("APP: start-up, creating the application object");
    return new GameApp();
}
