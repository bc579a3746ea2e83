/*
 * Lets cues through only when the application, its player record and its cue player exist and the
 * record's music flag is on.
 */
#include "app/TVRCues.h"

#include "app/GameApp.h"
#include "app/TVRSound.h"
#include "store/TVRGameStates.h"

namespace TVRCues {

bool soundOn() {
    GameApp* app = GameApp::sharedGameApp();
    return app && app->gameStates && app->sound && app->gameStates->getIsMusic();
}

TVRSound* player() {
    return soundOn() ? GameApp::sharedGameApp()->sound.get() : nullptr;
}

void click() {
    if (TVRSound* s = player()) s->playButtonClickSound();
}

}  // namespace TVRCues
