// Leaving the machine screen, the dialogs it opens and what happens when
// they close.
#include "app/GameApp.h"
#include "app/ScreenKit.h"
#include "app/TVRScenes.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "play/TVRPlayScene.h"
#include "store/TVRGameStates.h"

namespace {

// Handles the ways out of the machine screen and back into it. Opening a dialog records its layer
// code in the config and goes through openDialog, which quiets the screen beneath; the dialog
// answers through a delegate method, and each of these calls dialogClosed. Leaving goes through
// leaveToSelection, with the shared leaving flag keeping a second request from saving and changing
// the scene again.
TVRConfig* config() {
    GameApp* app = GameApp::sharedGameApp();
    return app ? app->config.get() : nullptr;
}

void setLayer(int code) {
    if (TVRConfig* c = config()) c->setcurrentLayer(code);
}

}  // namespace

// Saved before the scene change, while the labels, buttons and reels that the restore text is read
// from are still this screen's live nodes.
void TVRPlayScene::leaveToSelection() {
    saveRestorePoint();
    TVRScenes::show(TVRSceneId::Selection);
}

void TVRPlayScene::backPress(eng::MenuItem*) {
    if (leaving) return;
    commonPress();
    if (!lights.lightsStopped) lightStopSpin();
    leaveToSelection();
    stopBlink();
    // Set only after the restore text is written, since that text records which buttons are
    // enabled and the applyInput below may change them.
    leaving = true;
    applyInput();
}

void TVRPlayScene::onKeyReleased(int keyCode, eng::Event*) {
    TVRConfig* c = config();
    // An open settings or paytable dialog has put its own code here, so its keys do not also work
    // the machine.
    if (!c || c->getcurrentLayer() != LAYER_PLAY) return;
    if (keyCode == eng::kKeySpace) {
        // A computer's spin key: presses the spin button when a tap could.
        if (spinItem->isEnabled() && !spinItem->isSelected() && menu->isEnabled()) spinPress(spinItem);
        return;
    }
    if (keyCode != eng::kKeyBack || !backItem->isEnabled()) return;
    // As the back button, and like it only once per visit.
    backPress(backItem);
}

void TVRPlayScene::openDialog(eng::Layer* dialog, int z) {
    if (!dialog) return;
    addChild(dialog, z);
    if (!lights.lightsStopped) lightStopSpin();
    dialogOpened();
    stopBlink();
    setAccelerometerByShake(false);
    pauseOwnListeners();
}

void TVRPlayScene::settingPress(eng::MenuItem*) {
    commonPress();
    TVRSettingLayer* dialog = TVRSettingLayer::create(SETTING_PLAY);
    if (dialog) dialog->setDelegate(this);
    setLayer(LAYER_PLAY_SETTINGS);
    openDialog(dialog, 5);
}

void TVRPlayScene::playTablePress(eng::MenuItem*) {
    commonPress();
    TVRPaytableLayer* dialog =
        TVRPaytableLayer::create(look_.paytablePage, look_.paytableTop ? look_.paytableTop : "");
    if (dialog) dialog->setDelegate(this);
    setLayer(LAYER_PAYTABLE);
    openDialog(dialog, 5);
}

bool TVRPlayScene::TVRSettingLayerDidDissmiss(TVRSettingLayer*) {
    dialogClosed();
    return true;
}

// The dialog is counted as closed before backPress runs, and backPress itself ignores the call if
// the screen is already leaving.
bool TVRPlayScene::TVRSettingLayerToMenu(TVRSettingLayer*) {
    dialogClosed();
    backPress(backItem);
    return true;
}

bool TVRPlayScene::TVRPaytableLayerDidDissmiss(TVRPaytableLayer*) {
    dialogClosed();
    return true;
}

bool TVRPlayScene::TVRCongrateLayerDidDissmiss(TVRCongrateLayer*) {
    // Cleared first, so that dialogClosed already finds no congratulation up.
    congratulationUp_ = false;
    dialogClosed();
    return true;
}

bool TVRPlayScene::TVRBrokeLayerDidDissmiss(TVRBrokeLayer*) {
    // Leaving first: nothing comes back on between the dialog and the scene change.
    const bool leave = !leaving;
    leaving = true;
    dialogClosed();
    if (leave) leaveToSelection();
    return true;
}

bool TVRPlayScene::TVRBrokeLayerToChoseLayer(TVRBrokeLayer*) {
    brokeShown = false;
    const bool leave = !leaving;
    leaving = true;
    dialogClosed();
    // Set before the scene change, so the flag is in place when the selection screen is asked for.
    if (GameApp* app = GameApp::sharedGameApp()) app->setisBrokeAutoAddCoin(true);
    if (leave) leaveToSelection();
    return true;
}

void TVRPlayScene::onAcceleration(const eng::Acceleration& a, eng::Event*) {
    const double t = screens::settings().shakeThreshold;
    const bool strong = a.x > t || a.x < -t || a.y > t || a.y < -t || a.z > t || a.z < -t;
    // Only notes the shake. Each reading overwrites the last, and one axis beyond the threshold in
    // either direction is enough: with 1.5, an x of -1.6 counts and exactly 1.5 does not.
    shakeSpin = spinItem->isEnabled() && !spinItem->isSelected() && strong;
}
