#include "rules/BonusClock.h"

namespace rules {

int64_t mendLastBonusTime(int64_t lastBonusTime, int64_t now) {
    return lastBonusTime - now > kBonusFutureSlackSeconds ? now : lastBonusTime;
}

int64_t bonusMinutesLeft(int64_t lastBonusTime, int64_t now) {
    return (lastBonusTime - now + kBonusIntervalSeconds) / 60;
}

bool bonusOffered(int64_t lastBonusTime, int64_t now) {
    return now - lastBonusTime > kBonusIntervalSeconds;
}

bool bonusHourComplete(int64_t lastBonusTime, int64_t now) {
    return now - lastBonusTime >= kBonusIntervalSeconds;
}

int64_t BonusTimeline::now(int64_t wallSeconds, int64_t steadyMicros, int64_t lastBonusTime) {
    if (!started_) {
        started_ = true;
        startSeconds_ = wallSeconds;
        passedMicros_ = 0;
        lastSteadyMicros_ = steadyMicros;
    }
    // Only forward steps count (a steady clock never goes back; should one,
    // nothing is taken away).
    if (steadyMicros > lastSteadyMicros_) passedMicros_ += steadyMicros - lastSteadyMicros_;
    lastSteadyMicros_ = steadyMicros;
    int64_t t = startSeconds_ + passedMicros_ / 1000000;
    if (lastBonusTime - t > kBonusFutureSlackSeconds) {
        startSeconds_ += lastBonusTime - t;
        t = lastBonusTime;
    }
    return t;
}

std::string bonusMinutesText(int64_t minutes) {
    std::string text = std::to_string(minutes);
    return minutes >= 0 && minutes < 10 ? "0" + text : text;
}

}  // namespace rules
