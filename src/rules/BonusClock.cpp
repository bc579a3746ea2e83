/*
 * Compares a stored bonus time with the caller's now by plain subtraction.
 */
#include "rules/BonusClock.h"

namespace rules {

int64_t mendLastBonusTime(int64_t lastBonusTime, int64_t now) {
    return lastBonusTime - now > kBonusFutureSlackSeconds ? now : lastBonusTime;
}

int64_t bonusMinutesLeft(int64_t lastBonusTime, int64_t now) {
    // With the stored time 60 s ahead this gives 3660 / 60 = 61; 90 s past the hour gives -1.
    return (lastBonusTime - now + kBonusIntervalSeconds) / 60;
}

bool bonusOffered(int64_t lastBonusTime, int64_t now) {
    // At exactly 3600 s this is still false while bonusHourComplete is already true.
    return now - lastBonusTime > kBonusIntervalSeconds;
}

bool bonusHourComplete(int64_t lastBonusTime, int64_t now) {
    return now - lastBonusTime >= kBonusIntervalSeconds;
}

std::string bonusMinutesText(int64_t minutes) {
    std::string text = std::to_string(minutes);
    return minutes >= 0 && minutes < 10 ? "0" + text : text;
}

}  // namespace rules
