#pragma once
// Congratulations waiting to be shown: one at a time, lowest level first,
// each level once. A screen adds the levels it reaches and takes the next
// when none is up. Pure; no allocation.
#include "rules/MachineFacts.h"

namespace rules {

class CongratulationQueue {
public:
    void add(int level);
    bool empty() const { return count_ == 0; }
    // The lowest waiting level, taken off the queue; 0 when none waits.
    int takeNext();

private:
    int levels_[kMachineCount] = {};
    int count_ = 0;
};

}  // namespace rules
