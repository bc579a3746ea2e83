#pragma once
// Tells a quick shake of the window (dragged back and forth by its title bar)
// from an ordinary move: at least three reversals of direction, each swing at
// least kMinSwing pixels, within kWindow seconds. After a shake it stays quiet
// for kCooldown seconds.
#include <deque>

namespace desktop {

class WindowShake {
public:
    static constexpr double kWindow = 0.6;
    static constexpr double kCooldown = 1.0;
    static constexpr int kMinSwing = 24;
    static constexpr int kReversals = 3;

    // The window's position at time t (seconds, growing). True when this move
    // completes a shake.
    bool moved(int x, int y, double t);

private:
    struct Sample {
        int x, y;
        double t;
    };
    static int reversals(const std::deque<Sample>& s, bool horizontal);
    std::deque<Sample> samples_;
    double quietUntil_ = -1;
};

}  // namespace desktop
