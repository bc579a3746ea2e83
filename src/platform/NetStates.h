#pragma once
// Connectivity as the platform side reports it. Owned by the application
// object; main thread.
#include "engine/Ref.h"

class NetStates : public eng::Ref {
public:
    NetStates() = default;

    // Asks the platform side ("checkIntent") and remembers whether it said
    // connected; without that method, logs once per call and keeps the last value.
    virtual bool getisInternetConnected();
    virtual void setisInternetConnected(bool connected) { isInternetConnected = connected; }

    // Notification handlers, kept for the platform's network notifications.
    void networkConnected(eng::Ref* object);
    void networkDisconnected(eng::Ref* object);

private:
    bool isInternetConnected = true;
};
