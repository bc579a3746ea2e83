#pragma once
// The congratulation for reaching level 2, 4 or 6, where the Fruit, Animal or
// Pirates machine opens: the machine's picture (saying it is now open, or,
// when the player bought it before, that it was theirs already) and an OK
// button. Closed by
// OK or the back key, after telling the listener once. No touch listener of
// its own: the opener blocks its input meanwhile. Main thread only.
#include "engine/Layer.h"
#include "engine/MenuItem.h"

class TVRCongrateLayer;

class TVRCongrateLayerDelegate {
public:
    virtual ~TVRCongrateLayerDelegate() = default;
    virtual bool TVRCongrateLayerDidDissmiss(TVRCongrateLayer*) { return false; }
};

class TVRCongrateLayer : public eng::Layer {
public:
    // level: the level just reached (2, 4 or 6; any other shows no picture).
    // alreadyOpen: the machine it opens was bought before this level.
    // Autoreleased; null when the base layer fails.
    static TVRCongrateLayer* create(int level, bool alreadyOpen = false);

    explicit TVRCongrateLayer(int level, bool alreadyOpen = false);
    ~TVRCongrateLayer() override;
    bool init() override;

    virtual TVRCongrateLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRCongrateLayerDelegate* d) { delegate = d; }
    virtual void okPress(eng::MenuItem* sender);

    void onKeyReleased(int keyCode, eng::Event* event) override;

    int getLevel() const { return level_; }
    bool isAlreadyOpen() const { return alreadyOpen_; }

private:
    void close();

    int level_;
    bool alreadyOpen_;
    TVRCongrateLayerDelegate* delegate = nullptr;
    eng::MenuItemImage* okItem = nullptr;  // child of the menu
    bool closed_ = false;
};
