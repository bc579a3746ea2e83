/*
 * Connects the application to the screens at start-up: it registers the first-launch step and the
 * three scene makers, then creates the application object.
 */
#include "app/TVRStartUp.h"

#include "app/GameApp.h"
#include "app/TVRScenes.h"
#include "engine/Log.h"
#include "platform/TVRTrackQuery.h"
#include "play/TVRInterruptedSpin.h"
#include "play/TVRPlayScene.h"
#include "screens/TVRChoseLevelScene.h"
#include "screens/TVRMainScene.h"
#include "store/TVRGameStates.h"

namespace {

// A spin cut off before it settled: paid, booked and reported at launch.
void settleCutOffSpin(GameApp& app) {
    // Without a player record there is nothing to settle or report.
    if (!app.gameStates) return;
    TVRGameStates& record = *app.gameStates;
    // Settling comes before the event is built, so the day's coin figure is read from the record
    // afterwards.
    const interrupted_spin::Settled cutOff = interrupted_spin::settleAtLaunch(record);
    if (cutOff.settled)
        app.requestTrackInfo(
            "CoinItem", TVRTrackQuery::coinItemEvent(cutOff.tally.win, cutOff.bet,
                                                     record.getCurrentCoinToday(), app.getPlayerLevel()));
}

}  // namespace

void TVRFillSceneTable() {
    GameApp::setFirstLaunchStep(&settleCutOffSpin);
    TVRScenes::set(TVRSceneId::Home, &TVRMainScene::scene);
    TVRScenes::set(TVRSceneId::Selection, &TVRChoseLevelScene::scene);
    TVRScenes::set(TVRSceneId::Machine, &TVRPlayScene::scene);
}

GameApp* TVRStartUp(const std::function<GameApp*()>& make) {
    eng::log("APP: start-up, creating the application object");
    // Filled before the application exists, so its creation can already rely on the launch step
    // and the scenes.
    TVRFillSceneTable();
    // An empty make falls back to a plain GameApp.
    return make ? make() : new GameApp();
}
