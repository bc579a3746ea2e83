#pragma once
// A spin pressed on a machine screen and cut off before it settled (the app
// ended while in the background, a kill): the press stores the outcome it
// decided under the record key "pending_spin", in the same frame-end save as
// its stake; the settlement clears it in its own. A launch that finds one
// settles it before anything else. Main thread only, as the record.
#include <string>

#include "rules/InterruptedSpin.h"
#include "store/TVRGameStates.h"

namespace interrupted_spin {

// The record key of the spin pressed and not yet settled, and its value when
// none is (not "": an empty element does not read back as the text it was
// written from).
extern const char kRecordKey[];
extern const char kNone[];

void store(TVRGameStates& record, const rules::InterruptedSpin& spin);
void clear(TVRGameStates& record);

struct Settled {
    bool settled = false;
    int machine = 0;
    int bet = 0;
    rules::SettleTally tally;
};

// Settles the spin the record holds as pressed, if any, as its screen would
// have at the spin's end: pays the win, books today's (the day of the press)
// and all-time statistics, the machine's income and award counter and the
// high score, makes the free spins won owed on the machine's restore text
// with the win on its meter, and clears the key. One log line either way; a
// damaged text is named and dropped, and nothing else changes.
Settled settleAtLaunch(TVRGameStates& record);

}  // namespace interrupted_spin
