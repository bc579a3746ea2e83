/*
 * Keeps the waiting levels sorted as they are added, with their flags in a parallel array, so the
 * next one is always at the front.
 */
#include "rules/CongratulationQueue.h"

namespace rules {

void CongratulationQueue::add(int level, bool alreadyOpen) {
    for (int i = 0; i < count_; ++i)
        if (levels_[i] == level) return;
    if (count_ == kMachineCount) return;  // more levels than machines open: never
    int at = count_++;
    // Higher levels move up with their flags: adding 5 to 3, 8 gives 3, 5, 8.
    for (; at > 0 && levels_[at - 1] > level; --at) {
        levels_[at] = levels_[at - 1];
        open_[at] = open_[at - 1];
    }
    levels_[at] = level;
    open_[at] = alreadyOpen;
}

int CongratulationQueue::takeNext() {
    lastOpen_ = false;
    if (count_ == 0) return 0;
    const int next = levels_[0];
    lastOpen_ = open_[0];
    for (int i = 1; i < count_; ++i) {
        levels_[i - 1] = levels_[i];
        open_[i - 1] = open_[i];
    }
    --count_;
    return next;
}

}  // namespace rules
