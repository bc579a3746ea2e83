#pragma once
// The machine selection screen: coins, level and experience with its bar,
// the hourly bonus clock and button, the machine carousel, and the back,
// exchange, bonus and cart buttons. Hosts the unlock and exchange dialogs.
// Every frame it refreshes the coins, runs the bonus clock, the exchange
// count-down and the level check, keeps the high score and pays the bonus
// the out-of-coins dialog asked for.
#include <vector>

#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "rules/CongratulationQueue.h"
#include "rules/LiveInput.h"
#include "screens/TVRChoseLevelScrollLayer.h"
#include "screens/dialogs/TVRChoseLevelUnlockLayer.h"
#include "screens/dialogs/TVRCongrateLayer.h"
#include "screens/dialogs/TVRExchangeLayer.h"

namespace eng {
class Scene;
}  // namespace eng

class TVRChoseLevelScene : public eng::Layer,
                           public TVRExchangeLayerDelegate,
                           public TVRChoseLevelScrollLayerDelegate,
                           public TVRChoseLevelUnlockLayerDelegate,
                           public TVRCongrateLayerDelegate {
public:
    // A scene holding one selection screen; autoreleased.
    static eng::Scene* scene();
    ~TVRChoseLevelScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onKeyReleased(int keyCode, eng::Event* event) override;
    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    virtual void backPress(eng::MenuItem* item);
    virtual void exchangePress(eng::MenuItem* item);
    virtual void clockPress(eng::MenuItem* item);
    virtual void shoppingCarPress(eng::MenuItem* item);
    bool TVRExchangeLayerDidDissmiss(TVRExchangeLayer* layer) override;
    void TVRChoseLevelScrollDisableMenu(bool enable, Level_Index machine) override;
    void TVRExchangeLayerExchangeSucess(bool success, int coins) override;
    bool TVRChoseLevelUnlockDidDissmiss(bool enable) override;
    void removeLockImage(int machine) override;
    // A level reached here that opens a machine (2, 4, 6) is congratulated at once.
    bool TVRCongrateLayerDidDissmiss(TVRCongrateLayer* layer) override;

    void initViewWithImage();
    // Turns the four buttons, the carousel's touch and the back key on or off
    // as rules::liveInput says for the screen's state; the only place that does.
    void applyInput();
    // What the input rule is asked (also for tests and the scene dump).
    rules::ScreenInputState inputState() const;
    // The experience threshold of the current level.
    int getCurLevelExpValue();
    // The experience bar's logical image for the current level.
    const char* getCurExpbarName();
    void updateExpLevel();
    void updateDataShow();
    void adjustTimeLabel();
    void tick(float dt);
    void resumeEventlistener();
    void scheduleTick(float dt);

    // For tests.
    TVRChoseLevelScrollLayer* getCarousel() const { return carousel.get(); }
    int getExchangePending() const { return exchangePending; }
    int getShownExp() const { return shownExp; }
    int getDialogsOpen() const { return dialogsOpen_; }

private:
    void showGoods();
    // The congratulation over the screen, and the new machine's lock gone.
    // alreadyOpen: the machine the level opens was bought before it.
    void congratulate(int level, bool alreadyOpen = false);
    // A dialog over the screen came up / went.
    void dialogOpened();
    void dialogClosed();
    // The next waiting congratulation, when none is up.
    void showQueuedCongratulation();

    eng::RefPtr<TVRChoseLevelScrollLayer> carousel;
    eng::LabelBMFont* coinLabel = nullptr;
    eng::LabelBMFont* levelLabel = nullptr;
    eng::LabelBMFont* expLabel = nullptr;
    eng::Sprite* expBar = nullptr;
    eng::Sprite* clockSprite = nullptr;
    eng::LabelBMFont* timeLabel = nullptr;  // child of clockSprite
    eng::MenuItemImage* backItem = nullptr;
    eng::MenuItemImage* exchangeItem = nullptr;
    eng::MenuItemImage* clockItem = nullptr;
    eng::MenuItemImage* shoppingCarItem = nullptr;
    eng::Sprite* goodsBadge = nullptr;
    eng::LabelBMFont* goodsLabel = nullptr;
    int exchangePending = -1;
    int shownExp = 0;
    int exchangeStep = 0;
    bool clockReady = false;
    bool clockAnimating = false;
    bool leaving_ = false;
    int dialogsOpen_ = 0;
    rules::CongratulationQueue congratulations_;
    bool congratulationUp_ = false;
};
