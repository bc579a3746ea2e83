#pragma once
// The quit dialog the home screen's back key opens: exit ends the program,
// cancel and the back key close it, and the advertised game's picture and
// try button close it and open that game's store page. It does not swallow
// touches.
#include "engine/Layer.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

class QuitLayer;

class QuitLayerDelegate {
public:
    virtual ~QuitLayerDelegate() = default;
    // The dialog has removed itself. The result is ignored.
    virtual bool quitLayerDidDissmiss(QuitLayer*) { return false; }
};

class QuitLayer : public eng::Layer {
public:
    // Autoreleased; sets currentLayer to 13 and hides the banner.
    static QuitLayer* create();
    bool init() override;

    virtual void exitOkPress(eng::MenuItem* item);
    virtual void exitCancelPress(eng::MenuItem* item);
    virtual void downPress(eng::MenuItem* item);
    virtual QuitLayerDelegate* getDelegate() { return delegate; }
    // Not owned; must outlive the dialog or be cleared.
    virtual void setDelegate(QuitLayerDelegate* d) { delegate = d; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

private:
    // Removes the dialog, then tells the listener; the dialog stays alive until this returns.
    void close();

    QuitLayerDelegate* delegate = nullptr;
    eng::Sprite* advertSprite = nullptr;  // child
};
