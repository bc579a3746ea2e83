/*
 * Keeps one pressed spin as text in the player record and settles it at the next launch.
 * settleAtLaunch parses the text, books the result on a copy of the machine's figures, writes back
 * the differences, updates the machine's restore text and clears the key.
 */
#include "play/TVRInterruptedSpin.h"

#include "engine/Log.h"
#include "play/TVRMachineRecord.h"
#include "play/TVRPlayScene.h"
#include "rules/SpinBook.h"
#include "rules/WinMatching.h"

namespace interrupted_spin {

const char kRecordKey[] = "pending_spin";
const char kNone[] = "none";

void store(TVRGameStates& r, const rules::InterruptedSpin& spin) {
    r.saveCurrentGameStates(kRecordKey, rules::formatInterruptedSpin(spin));
}

void clear(TVRGameStates& r) {
    const std::string now = r.loadCurrentGameStates(kRecordKey);
    // Writes only when a spin is pending, so clearing twice costs no second write.
    if (!now.empty() && now != kNone) r.saveCurrentGameStates(kRecordKey, kNone);
}

Settled settleAtLaunch(TVRGameStates& r) {
    Settled out;
    const std::string text = r.loadCurrentGameStates(kRecordKey);
    if (text.empty() || text == kNone) return out;
    rules::InterruptedSpin spin;
    std::string why;
    if (!rules::parseInterruptedSpin(text, spin, &why)) {
        eng::log("LAUNCH: the unsettled spin \"%s\" is damaged (%s); dropped, nothing paid", text.c_str(),
                 why.c_str());
        // Without this the same damaged text would be reported at every launch.
        clear(r);
        return out;
    }
    out.settled = true;
    out.machine = spin.machine;
    out.bet = spin.bet;
    out.tally = rules::settleInterrupted(spin);
    rules::PlayState play;
    play.machine = spin.machine;
    play.betPerLine = spin.bet;
    play.lineCount = spin.lines;
    const rules::RecordFigures before = readMachineFigures(r, spin.machine);
    // Booking works on a copy, so writeMachineFigures can compare the two and touch only what
    // changed.
    rules::RecordFigures after = before;
    rules::bookSettlement(play, after, out.tally, spin.pressedAt);
    writeMachineFigures(r, spin.machine, before, after);
    // The machine screen shows it on the next visit: its meter, the free spins owed.
    const char* key = TVRPlayScene::restoreKey(spin.machine);
    const std::string restore = r.loadCurrentGameStates(key);
    rules::Fields parts = rules::splitText(restore, '#');
    // A restore text is four parts joined by '#'. Anything else is replaced by four blanks, so
    // parts[0] to parts[3] always exist below.
    if (restore.empty() || parts.size() != 4) parts.assign(4, "");
    // Only the first part changes: "a#b#c#d" keeps b, c and d as they were.
    parts[0] = rules::settledMachinePart(parts[0], spin, out.tally);
    r.saveCurrentGameStates(key, parts[0] + '#' + parts[1] + '#' + parts[2] + '#' + parts[3]);
    // Clearing the key keeps the next launch from paying this spin again.
    clear(r);
    eng::log("LAUNCH: settled the spin cut off on machine %d at bet %d x %d: won %d, %d free spins%s",
             spin.machine, spin.bet, spin.lines, out.tally.win, out.tally.freeSpins,
             out.tally.jackpotFlag ? ", jackpot" : "");
    return out;
}

}  // namespace interrupted_spin
