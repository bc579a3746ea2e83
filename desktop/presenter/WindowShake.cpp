#include "desktop/presenter/WindowShake.h"

#include <cstdlib>

namespace desktop {

int WindowShake::reversals(const std::deque<Sample>& s, bool horizontal) {
    // Walk the positions, counting swings of at least kMinSwing that change
    // direction from the swing before.
    int count = 0, direction = 0;
    int anchor = horizontal ? s.front().x : s.front().y;
    for (const Sample& p : s) {
        int v = horizontal ? p.x : p.y;
        int d = v - anchor;
        if (std::abs(d) < kMinSwing) {
            // A smaller step in the current direction still moves the anchor on.
            if ((d > 0 && direction > 0) || (d < 0 && direction < 0)) anchor = v;
            continue;
        }
        int dir = d > 0 ? 1 : -1;
        if (direction != 0 && dir != direction) ++count;
        direction = dir;
        anchor = v;
    }
    return count;
}

bool WindowShake::moved(int x, int y, double t) {
    samples_.push_back({x, y, t});
    while (!samples_.empty() && samples_.front().t < t - kWindow) samples_.pop_front();
    if (t < quietUntil_) return false;
    if (reversals(samples_, true) >= kReversals || reversals(samples_, false) >= kReversals) {
        samples_.clear();
        quietUntil_ = t + kCooldown;
        return true;
    }
    return false;
}

}  // namespace desktop
