#pragma once
// The experience exchange: page one says the experience is not enough, page
// two offers the rate (EXPPerCoin experience for 1 coin), page three shows
// the coins gained. The dialog deducts the experience; its listener credits
// the coins. Swallows every touch.
#include "engine/LabelBMFont.h"
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class TVRExchangeLayer;

class TVRExchangeLayerDelegate {
public:
    virtual ~TVRExchangeLayerDelegate() = default;
    // The dialog is closing. Result ignored.
    virtual bool TVRExchangeLayerDidDissmiss(TVRExchangeLayer*) { return false; }
    // An exchange was made, before the experience is deducted: credit coins.
    virtual void TVRExchangeLayerExchangeSucess(bool /*success*/, int /*coins*/) {}
};

class TVRExchangeLayer : public eng::Layer {
public:
    // Autoreleased.
    static TVRExchangeLayer* create();
    ~TVRExchangeLayer() override;
    bool init() override;

    virtual TVRExchangeLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRExchangeLayerDelegate* d) { delegate = d; }
    virtual void cancelPress(eng::MenuItem* item);
    virtual void okPress(eng::MenuItem* item);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

    bool getCanExchange() const { return canExchange; }
    int getExchangedCoins() const { return exchangedCoins; }

private:
    void close(bool click);
    // (x, H − y) of an item position: this dialog counts button y from the top.
    static eng::Vec2 fromTop(const char* position);

    TVRExchangeLayerDelegate* delegate = nullptr;
    bool canExchange = true;
    int exchangedCoins = 0;
    eng::Sprite* panel = nullptr;  // child
    eng::MenuItemImage* okItem = nullptr;
    eng::MenuItemImage* cancelItem = nullptr;
    eng::LabelBMFont* expRateLabel = nullptr;   // child of panel (page two)
    eng::LabelBMFont* coinRateLabel = nullptr;  // child of panel (page two)
};
