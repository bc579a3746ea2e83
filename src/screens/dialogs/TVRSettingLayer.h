#pragma once
// The settings dialog, in two variants: over the home screen (music and
// shake-to-spin switches, close) and over the machine screen (music switch,
// back to the menu, rate the game, close). A switch shows on with its normal
// image and off with its selected one. The opener sets the listener, adds
// the dialog (z-order 5) and blocks its own input until the listener hears
// from it; the dialog removes itself after telling the listener and never
// touches itself afterwards. Main thread only.
#include "engine/Layer.h"
#include "engine/MenuItem.h"

// Variant of the settings dialog.
enum Setting_Type {
    SETTING_HOME = 0,  // over the home screen
    SETTING_PLAY = 1,  // over the machine screen
};

class TVRSettingLayer;

// Listener of the settings dialog; both callbacks default to doing nothing.
class TVRSettingLayerDelegate {
public:
    virtual ~TVRSettingLayerDelegate() = default;
    // Closed (close button, rate, back key).
    virtual bool TVRSettingLayerDidDissmiss(TVRSettingLayer*) { return false; }
    // The menu button: back to the machine selection.
    virtual bool TVRSettingLayerToMenu(TVRSettingLayer*) { return false; }
};

class TVRSettingLayer : public eng::Layer {
public:
    // Autoreleased; null when the base layer fails.
    static TVRSettingLayer* create(Setting_Type type);

    explicit TVRSettingLayer(Setting_Type type);
    ~TVRSettingLayer() override;
    bool init() override;

    virtual TVRSettingLayerDelegate* getDelegate() { return delegate; }
    // Not owned; must outlive the dialog or be cleared.
    virtual void setDelegate(TVRSettingLayerDelegate* d) { delegate = d; }
    virtual void musicPress(eng::MenuItem* sender);
    virtual void shakePress(eng::MenuItem* sender);
    virtual void closePress(eng::MenuItem* sender);
    virtual void menuPress(eng::MenuItem* sender);
    virtual void rateusPress(eng::MenuItem* sender);
    virtual void playmusicPress(eng::MenuItem* sender);

    void onKeyReleased(int keyCode, eng::Event* event) override;

    Setting_Type getType() const { return type_; }
    eng::MenuItemImage* getMusicItem() const { return musicItem; }
    eng::MenuItemImage* getShakeItem() const { return shakeItem; }

private:
    void buildHome();
    void buildPlay();
    // Tells the listener (by which callback) and removes the dialog; once.
    void finish(bool toMenu);

    Setting_Type type_;
    TVRSettingLayerDelegate* delegate = nullptr;
    eng::MenuItemImage* musicItem = nullptr;  // children of the menu
    eng::MenuItemImage* shakeItem = nullptr;
    eng::MenuItemImage* menuItem = nullptr;
    eng::MenuItemImage* rateItem = nullptr;
    bool finished_ = false;
};
