#pragma once
// The hourly coin bonus's clock, shared by the machine selection screen and
// the out-of-coins dialog. Times are whole seconds since the Unix epoch.
#include <cstdint>
#include <string>

namespace rules {

// Seconds from one bonus to the next.
constexpr int64_t kBonusIntervalSeconds = 3600;
// How far ahead of now a stored bonus time may lie (the first run stores now + 60).
constexpr int64_t kBonusFutureSlackSeconds = 60;

// The bonus time to use from now on: a stored time more than 60 s ahead of now
// (a device clock corrected after running ahead) becomes now, so the wait is
// never more than an hour; anything else stays. Callers store the result when
// it differs.
int64_t mendLastBonusTime(int64_t lastBonusTime, int64_t now);

// Whole minutes until the next bonus: (last − now + 3600) / 60, truncated.
int64_t bonusMinutesLeft(int64_t lastBonusTime, int64_t now);

// The selection screen offers the bonus once more than an hour has passed.
bool bonusOffered(int64_t lastBonusTime, int64_t now);

// The out-of-coins dialog takes the refill path once a full hour has passed.
bool bonusHourComplete(int64_t lastBonusTime, int64_t now);

// A balance below cap (the configuration's maxRewardMoney) may take the
// bonus; at or above it nothing is offered.
bool bonusWithinCap(int coins, int cap);
// The selection screen shows the bonus button once the hour is over
// (bonusOffered) and the balance is within the cap.
bool bonusButtonShown(int64_t lastBonusTime, int64_t now, int coins, int cap);

// What taking the bonus at now leaves in the record.
struct BonusPayment {
    int coins = 0;              // the balance with the reward added, held at INT_MAX
    int64_t lastBonusTime = 0;  // now: the next hour starts here
};

// Taking the hourly bonus of reward coins at now.
BonusPayment payBonus(int coins, int reward, int64_t now);

// The two-digit label: a leading "0" below 10 ("07", "42", "61").
std::string bonusMinutesText(int64_t minutes);

// The time the bonus's hour is measured in, so that only time that really
// passed brings it. It starts at the wall clock and from then on moves with
// the steady clock alone: a clock set to 0 and back, or a year ahead, during
// play moves it not at all. A last payment more than 60 s ahead of it (the
// clock was set back after a payment, in this launch or between launches)
// moves it up to that payment, so the wait is one hour from then and the
// stored time is never taken back: setting the clock right again pays
// nothing early. A payment stores now() as its time. Pass its readings to
// the functions above in place of the wall clock's; mendLastBonusTime then
// has nothing left to mend.
class BonusTimeline {
public:
    // Seconds since the Unix epoch on the timeline; steadyMicros from a clock
    // that only moves forward.
    int64_t now(int64_t wallSeconds, int64_t steadyMicros, int64_t lastBonusTime);
    // Starts again at the next now() (a new launch).
    void restart() { started_ = false; }

private:
    bool started_ = false;
    int64_t startSeconds_ = 0;
    int64_t passedMicros_ = 0;
    int64_t lastSteadyMicros_ = 0;
};

}  // namespace rules
