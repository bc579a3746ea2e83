#pragma once
// The machine screen: the machine GameApp's play type names (Classic, Fruit,
// Animal or Pirates; any other value shows Classic) with its three reels,
// pay-line sprites, five meters, buttons, marquee lamps, win effects and the
// dialogs it opens. It plays the spin cycle: press (stake, steering), the
// 1/60 s tick (reels, count-up, lamps, stops, settlement, level check, shake,
// blink, out-of-coins), settlement and restore points. The rules are the
// pure ones of src/rules (settlement, bets, button states, restore text);
// this class wires them to nodes and to the player record. Nodes carry their
// member names. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "play/TVRMachineLook.h"
#include "play/TVRMarqueeLights.h"
#include "play/TVRPaytableLayer.h"
#include "play/TVRPlayLayer.h"
#include "rules/CongratulationQueue.h"
#include "rules/LiveInput.h"
#include "rules/MachineRestoreText.h"
#include "rules/OutcomeSteering.h"
#include "rules/Settlement.h"
#include "rules/SpinBook.h"
#include "rules/SpinCore.h"
#include "screens/dialogs/TVRBrokeLayer.h"
#include "screens/dialogs/TVRCongrateLayer.h"
#include "screens/dialogs/TVRSettingLayer.h"

namespace eng {
class Scene;
}  // namespace eng
class TVRGameStates;

class TVRPlayScene : public eng::Layer,
                     public TVRSettingLayerDelegate,
                     public TVRPaytableLayerDelegate,
                     public TVRCongrateLayerDelegate,
                     public TVRBrokeLayerDelegate {
public:
    // A scene holding one machine screen for GameApp's play type; autoreleased.
    static eng::Scene* scene();

    TVRPlayScene();
    ~TVRPlayScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onAcceleration(const eng::Acceleration& acceleration, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    bool TVRSettingLayerDidDissmiss(TVRSettingLayer* layer) override;
    bool TVRSettingLayerToMenu(TVRSettingLayer* layer) override;
    bool TVRPaytableLayerDidDissmiss(TVRPaytableLayer* layer) override;
    bool TVRCongrateLayerDidDissmiss(TVRCongrateLayer* layer) override;
    bool TVRBrokeLayerDidDissmiss(TVRBrokeLayer* layer) override;
    bool TVRBrokeLayerToChoseLayer(TVRBrokeLayer* layer) override;

    virtual void backPress(eng::MenuItem* sender);
    virtual void settingPress(eng::MenuItem* sender);
    virtual void playTablePress(eng::MenuItem* sender);
    virtual void coinPress(eng::MenuItem* sender);
    virtual void bestMaxPress(eng::MenuItem* sender);
    virtual void spinPress(eng::MenuItem* sender);
    virtual void linePress(eng::MenuItem* sender);

    // The frame step, every 1/60 s while on stage.
    void tick(float dt);
    void spinStop();
    // Settlement of the stopped reels: their lines' award codes, then settleCodes.
    void getWinCoinCount();
    // The settlement of n played lines' award codes (line 1 first): win, free
    // spins, jackpot, the record, the effects, tracking.
    void settleCodes(const int* codes, int n);
    void enterNextLevel();
    void addJackpot();
    void addSpin();
    void removeJackpotSprite();
    void removeSprite();
    void animationCoinAdd(float dt);
    // Lights the winning and special symbols on the played lines.
    void bright();

    void updateLineSprite();
    void updateLabelPosition();
    // Turns every button, the reels' touch and the spin key on or off as
    // rules::liveInput says for the screen's state; the only place that does.
    void applyInput();
    // What the input rule is asked (also for tests and the scene dump).
    rules::ScreenInputState inputState() const;
    int getDialogsOpen() const { return dialogsOpen_; }
    void updateLabelData();
    void resumeEventlistener();
    void lightStopSpin();

    // Restore points (machine part, then the three reels' parts, "#"-joined).
    std::string getRestoreString() const;
    void saveRestorePoint();
    void loadRestorePoint();
    // The record key of a machine's restore text.
    static const char* restoreKey(int level);

    // ---- for tests, the benchmark and the scene dump ----
    int getMachine() const { return machine; }
    const rules::PlayState& getPlay() const { return play; }
    const rules::SettleTally& getLastTally() const { return lastTally; }
    const rules::SteeringState& getSteering() const { return steering; }
    bool isSpinning() const { return spinning; }
    bool isCountingUp() const { return countingUp; }
    bool isBlinking() const { return blinking; }
    bool isBlinkDark() const { return blinkDark; }
    bool isJackpotShowing() const { return jackpotShowing; }
    bool isFreeSpinShowing() const { return freeSpinShowing; }
    bool isBrokeShown() const { return brokeShown; }
    bool isLeaving() const { return leaving; }
    float getShineTimer() const { return shineTimer; }
    int getLastWin() const { return lastWin; }
    int getCurrentCoins() const { return currentCoins; }
    int getSettledSpins() const { return settledSpins; }
    const TVRMarqueeLights& getLights() const { return lights; }
    TVRPlayLayer* getReel(int i) const { return i == 0 ? reel1 : i == 1 ? reel2 : reel3; }
    eng::MenuItemImage* getSpinItem() const { return spinItem; }
    eng::MenuItemImage* getCoinItem() const { return coinItem; }
    eng::MenuItemImage* getLineItem() const { return lineItem; }
    eng::MenuItemImage* getBetMaxItem() const { return betMaxItem; }
    eng::MenuItemImage* getBackItem() const { return backItem; }
    eng::LabelBMFont* getCreditsLabel() const { return creditsLabel; }
    eng::LabelBMFont* getWonLabel() const { return wonLabel; }
    eng::LabelBMFont* getCoinLabel() const { return coinLabel; }
    eng::Sprite* getFreeSpinBanner() const { return freeSpinBanner; }
    eng::LabelBMFont* getFreeSpinLabel() const { return freeSpinLabel; }
    eng::Sprite* getLineSprite(int i) const { return i >= 1 && i <= 5 ? lineSprites[i - 1] : nullptr; }

private:
    // ---- building (TVRPlaySceneBuild.cpp) ----
    void initClassView();
    void initFruitView();
    void initAnimalView();
    void initPiratesView();
    void buildCommon();
    void buildReels();
    void buildLights();
    void putUpRestoredCounter();

    // ---- shared pieces ----
    TVRGameStates* record() const;
    rules::RecordFigures readFigures() const;
    void writeFigures(const rules::RecordFigures& before, const rules::RecordFigures& after);
    int64_t now() const;
    void commonPress();
    // The end of the three bet handlers: buttons, meters, lamps frozen, blink off.
    void afterBetChange();
    void stopBlink();
    // A dialog over the screen came up / went.
    void dialogOpened();
    void dialogClosed();
    // The next waiting congratulation, when none is up.
    void showQueuedCongratulation();
    void pauseOwnListeners();
    void setAccelerometerByShake(bool on);
    void openDialog(eng::Layer* dialog, int z);
    void leaveToSelection();
    void removeCounter();
    void showCounter(bool fromFile);
    // Stores the outcome the press decided (the steering's stops) as the
    // record's unsettled spin, settled at the next launch if the spin never ends.
    void storeDecidedSpin();
    int income() const;
    void setIncome(int value);
    void setAwardIndexFromRecord();
    void bookBackgroundSaver(bool on);

    // ---- game state ----
    int machine = 2;
    TVRMachineLook look_;
    rules::PlayState play;
    rules::SteeringState steering;
    rules::AwardLadder ladder;
    std::unique_ptr<rules::SpinCore> core_;  // the press's decided outcome, for the record
    rules::SettleTally lastTally;
    int totalBet = 1;
    int lastWin = 0;
    int currentExp = 0;
    int currentCoins = 0;
    int maxBet = 3;
    int maxLines = 1;
    bool freeSpinShowing = false;
    bool jackpotShowing = false;
    bool jackpotFreeSpinsPending = false;
    bool spinning = false;
    bool reelStopped1 = false, reelStopped2 = false, reelStopped3 = false;
    bool countingUp = false;
    int shownWin = 0;
    float countElapsed = 0;
    bool blinking = false;
    float blinkTimer = 0.5f;
    bool blinkDark = false;
    bool brokeShown = false;
    bool shakeSpin = false;
    bool leaving = false;
    float shineTimer = -1;
    int settledSpins = 0;
    int dialogsOpen_ = 0;
    rules::CongratulationQueue congratulations_;
    bool congratulationUp_ = false;

    // ---- view ----
    eng::SpriteBatchNode* itemBatch = nullptr;  // children (kept by the tree)
    eng::SpriteBatchNode* bgBatch = nullptr;
    eng::Sprite* bgDown = nullptr;
    eng::Sprite* desk = nullptr;
    TVRPlayLayer* reel1 = nullptr;
    TVRPlayLayer* reel2 = nullptr;
    TVRPlayLayer* reel3 = nullptr;
    eng::Sprite* lineSprites[5] = {};
    eng::Menu* menu = nullptr;
    eng::MenuItemImage* backItem = nullptr;
    eng::MenuItemImage* settingItem = nullptr;
    eng::MenuItemImage* paytableItem = nullptr;
    eng::MenuItemImage* coinItem = nullptr;
    eng::MenuItemImage* lineItem = nullptr;
    eng::MenuItemImage* betMaxItem = nullptr;
    eng::MenuItemImage* spinItem = nullptr;
    eng::LabelBMFont* wonLabel = nullptr;
    eng::LabelBMFont* betLabel = nullptr;
    eng::LabelBMFont* coinLabel = nullptr;
    eng::LabelBMFont* lineLabel = nullptr;
    eng::LabelBMFont* creditsLabel = nullptr;
    eng::Sprite* freeSpinBanner = nullptr;
    eng::LabelBMFont* freeSpinLabel = nullptr;
    eng::Sprite* jackpotFlash = nullptr;
    eng::Sprite* freeSpinFlash = nullptr;
    eng::LabelBMFont* freeSpinFlashLabel = nullptr;
    TVRMarqueeLights lights;
    std::string shownCredits_;  // last text written to creditsLabel
};
