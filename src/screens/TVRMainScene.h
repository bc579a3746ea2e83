#pragma once
// The home screen: the front panel with three decorative reels, a blinking
// light and seven buttons (statistics, rate, more games, help, play,
// settings, buy chips). Each build decides on the rate prompt, the reels'
// first-visit spin and the banner; the reels' positions survive visits in
// the home restore point ("menu_game_states"). Hosts the statistics, help,
// settings and quit dialogs as their listener; the settings dialog pauses the
// whole director while it is open.
#include <array>

#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "rules/LiveInput.h"
#include "screens/dialogs/QuitLayer.h"
#include "screens/dialogs/TVRHelpLayer.h"
#include "screens/dialogs/TVRSettingLayer.h"
#include "screens/dialogs/TVRStatsLayer.h"

class TVRPlayLayer;
namespace eng {
class Menu;
class Scene;
}  // namespace eng

class TVRMainScene : public eng::Layer,
                     public TVRSettingLayerDelegate,
                     public TVRStatsLayerDelegate,
                     public TVRHelpLayerDelegate,
                     public QuitLayerDelegate {
public:
    // A scene holding one home screen; autoreleased.
    static eng::Scene* scene();
    ~TVRMainScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    virtual void staticsPress(eng::MenuItem* item);
    virtual void ratePress(eng::MenuItem* item);
    virtual void qbNetPress(eng::MenuItem* item);
    virtual void helpPress(eng::MenuItem* item);
    virtual void playPress(eng::MenuItem* item);
    virtual void settingPress(eng::MenuItem* item);
    virtual void buyCoinsPress(eng::MenuItem* item);
    bool TVRSettingLayerDidDissmiss(TVRSettingLayer* layer) override;
    bool TVRStatsDidDissmiss(TVRStatsLayer* layer) override;
    bool TVRHelpLayerDidDissmiss(TVRHelpLayer* layer) override;
    virtual void rateOKPress(eng::MenuItem* item);
    virtual void rateCancelPress(eng::MenuItem* item);
    bool quitLayerDidDissmiss(QuitLayer* layer) override;

    void initViewWithImage();
    // Turns the seven buttons, the reels' touch and the back key on or off as
    // rules::liveInput says for the screen's state; the only place that does.
    void applyInput();
    // What the input rule is asked (also for tests and the scene dump).
    rules::ScreenInputState inputState() const;
    int getDialogsOpen() const { return dialogsOpen_; }
    // The three reels' restore strings joined by "#", stored under
    // "menu_game_states"; the reels are first aligned to their rows.
    void saveRestorePoint();
    // Puts the reels back from "menu_game_states"; an empty text, or one that
    // is not exactly three parts, leaves them as built.
    void loadRestorePoint();
    // Shows the rate prompt over the screen.
    void ratelayer();
    // The frame step: moves the decorative reels.
    void tick(float dt);
    // Resumes the screen's own input 0.3 s from now.
    void resumeEventlistener();
    void scheduleTick(float dt);

    // For tests and the scene dump.
    TVRPlayLayer* getReel(int i) const { return reels[static_cast<size_t>(i)].get(); }
    eng::Layer* getRateLayer() const { return rateLayer.get(); }
    bool getSpinAfterHelp() const { return spinAfterHelp; }

private:
    void stopReels();
    void spinReels();
    // A dialog or prompt over the screen came up / went.
    void dialogOpened();
    void dialogClosed();
    // Opens a dialog over the screen: buttons and reels off, code set, own input paused.
    void openDialog(eng::Layer* dialog, int layerCode);
    void closedDialog();
    void closeRateLayer();

    eng::RefPtr<eng::SpriteBatchNode> homeItemBatch;
    eng::RefPtr<eng::SpriteBatchNode> homeBgBatch;
    bool spinAfterHelp = false;
    bool leaving_ = false;
    int dialogsOpen_ = 0;
    std::array<eng::RefPtr<TVRPlayLayer>, 3> reels;
    eng::Sprite* lightSprite = nullptr;  // child of homeItemBatch
    eng::Menu* homeMenu = nullptr;       // child
    eng::MenuItemImage* staticsItem = nullptr;
    eng::MenuItemImage* rateItem = nullptr;
    eng::MenuItemImage* qbNetItem = nullptr;
    eng::MenuItemImage* helpItem = nullptr;
    eng::MenuItemImage* playItem = nullptr;
    eng::MenuItemImage* settingItem = nullptr;
    eng::MenuItemImage* buyChipsItem = nullptr;
    eng::RefPtr<eng::Layer> rateLayer;
    eng::MenuItemImage* rateOkItem = nullptr;
    eng::MenuItemImage* rateCancelItem = nullptr;
};
