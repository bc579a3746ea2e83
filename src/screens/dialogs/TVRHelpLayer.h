#pragma once
// The help page: one picture; any touch or the back key closes it. The
// banner is hidden while it is open.
#include <vector>

#include "engine/Layer.h"

class TVRHelpLayer;

class TVRHelpLayerDelegate {
public:
    virtual ~TVRHelpLayerDelegate() = default;
    // The page is closing. The result is ignored.
    virtual bool TVRHelpLayerDidDissmiss(TVRHelpLayer*) { return false; }
};

class TVRHelpLayer : public eng::Layer {
public:
    // Autoreleased.
    static TVRHelpLayer* create();
    ~TVRHelpLayer() override;
    bool init() override;

    virtual TVRHelpLayerDelegate* getDelegate() { return delegate; }
    // Not owned.
    virtual void setDelegate(TVRHelpLayerDelegate* d) { delegate = d; }

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onKeyReleased(int keyCode, eng::Event* event) override;

private:
    void close();
    TVRHelpLayerDelegate* delegate = nullptr;
};
