/*
 * Works out when the hourly coins are due and what taking them leaves in the record. BonusTimeline
 * holds the only state and supplies the reading that the other functions take as now. After
 * payBonus the caller stores the returned time, which starts the next wait.
 */
#include "rules/BonusClock.h"

#include <climits>

namespace rules {

int64_t mendLastBonusTime(int64_t lastBonusTime, int64_t now) {
    return lastBonusTime - now > kBonusFutureSlackSeconds ? now : lastBonusTime;
}

int64_t bonusMinutesLeft(int64_t lastBonusTime, int64_t now) {
    // Right after a payment this gives 60, and 30 seconds later 3570 / 60 = 59. A stored time 60 s
    // ahead gives 61.
    return (lastBonusTime - now + kBonusIntervalSeconds) / 60;
}

bool bonusOffered(int64_t lastBonusTime, int64_t now) {
    return now - lastBonusTime > kBonusIntervalSeconds;
}

bool bonusHourComplete(int64_t lastBonusTime, int64_t now) {
    // At exactly 3600 s this is already true while bonusOffered is still false.
    return now - lastBonusTime >= kBonusIntervalSeconds;
}

bool bonusWithinCap(int coins, int cap) {
    return coins < cap;
}

bool bonusButtonShown(int64_t lastBonusTime, int64_t now, int coins, int cap) {
    return bonusOffered(lastBonusTime, now) && bonusWithinCap(coins, cap);
}

BonusPayment payBonus(int coins, int reward, int64_t now) {
    BonusPayment p;
    const int64_t sum = int64_t(coins) + reward;
    p.coins = sum > INT_MAX ? INT_MAX : static_cast<int>(sum);
    p.lastBonusTime = now;
    return p;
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
        // Shifting the start, not just the result, keeps later readings moving on from the payment
        // time.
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
