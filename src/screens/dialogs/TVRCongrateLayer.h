#pragma once
// The congratulation for reaching level 2, 4 or 6, where the Fruit, Animal or
// Pirates machine opens: the machine's picture and an OK button. Closed by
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
    // Autoreleased; null when the base layer fails.
    static TVRCongrateLayer* create(int level);

    explicit TVRCongrateLayer(int level);
    ~TVRCongrateLayer() override;
    bool init() override;

    virtual TVRCongrateLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRCongrateLayerDelegate* d) { delegate = d; }
    virtual void okPress(eng::MenuItem* sender);

    void onKeyReleased(int keyCode, eng::Event* event) override;

    int getLevel() const { return level_; }

private:
    void close();

    int level_;
    TVRCongrateLayerDelegate* delegate = nullptr;
    eng::MenuItemImage* okItem = nullptr;  // child of the menu
    bool closed_ = false;
};
