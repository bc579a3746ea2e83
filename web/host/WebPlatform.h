#pragma once
// The browser's platform side: a native-call bridge answering every method of
// the game's platform class, as the desktop's does. Pages (rate, more games)
// open in a new tab; there are no ads (the banner calls do nothing); the coin
// shop is a sandbox whose every purchase credits a fixed pack half a second
// later; the device id is made once and kept in the data folder, the
// language and country come from the browser. Main thread only.
#include <string>

#include "engine/NativeBridge.h"

namespace web {

class WebPlatform {
public:
    static constexpr int kSandboxCoins = 1000;

    // Fills a bridge and installs it as the process's bridge; dataDir keeps
    // the device id.
    explicit WebPlatform(const std::string& dataDir);
    ~WebPlatform();
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

private:
    void registerMethods();

    std::string deviceId_, language_, country_, osVersion_;
    eng::RegistryNativeBridge bridge_;
    int purchases_ = 0;
};

}  // namespace web
