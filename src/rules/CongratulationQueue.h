#pragma once
// Congratulations waiting to be shown: one at a time, lowest level first,
// each level once. A screen adds the levels it reaches and takes the next
// when none is up. A level can carry whether its machine was bought before
// it (the congratulation then says so). Pure; no allocation.
#include "rules/MachineFacts.h"

namespace rules {

class CongratulationQueue {
public:
    void add(int level, bool alreadyOpen = false);
    bool empty() const { return count_ == 0; }
    // The lowest waiting level, taken off the queue; 0 when none waits.
    int takeNext();
    // Whether the level last taken was added as already open.
    bool lastWasOpen() const { return lastOpen_; }

private:
    int levels_[kMachineCount] = {};
    bool open_[kMachineCount] = {};
    bool lastOpen_ = false;
    int count_ = 0;
};

}  // namespace rules
