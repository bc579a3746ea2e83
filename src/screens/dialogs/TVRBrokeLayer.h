#pragma once
// The out-of-coins dialog: the minutes until the next hourly bonus, the coin
// shop, the platform's coin offers (with the number of goods on offer) and
// the maker's other games. It closes itself when the hour is over (the
// listener then leads to the refill) or when a coin purchase has completed;
// the listener hears exactly one closing, once, and the dialog does nothing
// more after removing itself. Main thread only.
#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class TVRBrokeLayer;

class TVRBrokeLayerDelegate {
public:
    virtual ~TVRBrokeLayerDelegate() = default;
    // Closed (back, buy, a completed purchase).
    virtual bool TVRBrokeLayerDidDissmiss(TVRBrokeLayer*) { return false; }
    // The hour since the last bonus is over: the bonus is due.
    virtual bool TVRBrokeLayerToChoseLayer(TVRBrokeLayer*) { return false; }
};

class TVRBrokeLayer : public eng::Layer {
public:
    // Autoreleased; null when the base layer fails.
    static TVRBrokeLayer* create();

    TVRBrokeLayer() = default;
    ~TVRBrokeLayer() override;
    bool init() override;

    virtual void shoppingCarPress(eng::MenuItem* sender);
    virtual TVRBrokeLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRBrokeLayerDelegate* d) { delegate = d; }
    virtual void morePress(eng::MenuItem* sender);
    virtual void bakcPress(eng::MenuItem* sender);
    virtual void buyCoinsPress(eng::MenuItem* sender);

    void onEnter() override;
    void onExit() override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    // The countdown (closes the dialog once the hour is over).
    void adjustTimeLabel();
    // Every 1/60 s while on stage.
    void tick(float dt);

    bool isClosed() const { return closed_; }

private:
    void showGoods();
    // The minutes left, two digits.
    void adjustLabelText();
    // Tells the listener (toChose: the bonus is due) and removes the dialog; once.
    void close(bool toChose);

    TVRBrokeLayerDelegate* delegate = nullptr;
    eng::LabelBMFont* timeLabel = nullptr;  // children
    eng::Sprite* goodsBadge = nullptr;
    eng::LabelBMFont* goodsLabel = nullptr;
    eng::MenuItemImage* cartItem = nullptr;
    bool closed_ = false;
};
