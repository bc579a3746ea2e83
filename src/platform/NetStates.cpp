/*
 * Keeps the last connectivity answer from the platform bridge: zero means offline, another number
 * online, and a missing platform method leaves the value alone.
 */
#include "platform/NetStates.h"

#include "engine/Log.h"
#include "platform/TVRPlatformBridge.h"

bool NetStates::getisInternetConnected() {
    bool found = false;
    int answer = TVRPlatformBridge::checkIntent(&found);
    if (!found) {
        eng::log("========no have======");
        return isInternetConnected;
    }
    isInternetConnected = answer != 0;
    return isInternetConnected;
}

void NetStates::networkConnected(eng::Ref*) {}

void NetStates::networkDisconnected(eng::Ref*) {}
