/*
 * Plays a whole spin as plain numbers: spin makes the draws and steers the stops, then settle
 * turns them into rows, symbol codes and an award per line. SpinCore itself stays unchanged; what
 * varies lives in the caller's state and result. The state's machine, not machine_, chooses the
 * steering, so it must match the table and ladder given to the constructor.
 */
#include "rules/SpinCore.h"

#include "rules/Rand48.h"
#include "rules/TVRConfig.h"

namespace rules {

float drawReelExtraTime() {
    return static_cast<float>((drawRandom() % 150 + 50) * 0.001);
}

SpinCore::SpinCore(int machine, const MachineTable& table, const AwardLadder& ladder)
    : machine_(machine), paytable_(CompiledPaytable::fromTable(table)), ladder_(ladder) {}

void SpinCore::spin(SteeringState& state, SpinResult& out) const {
    // The values are dropped, but the draws must happen to advance the generator as a real press
    // does.
    for (int reel = 0; reel < 3; ++reel) (void)drawReelExtraTime();
    steerSpin(state, ladder_);
    settle(state, out);
}

void SpinCore::settle(const SteeringState& s, SpinResult& out) const {
    const int m = paytable_.stripLength();
    out.restsAsDrawn = true;
    int codes[3][kRows];
    for (int reel = 0; reel < 3; ++reel) {
        ReelRows& rows = out.rows[reel];
        if (!rowsForStop(m, showElmeIndexFor(s, reel), showPosIndexFor(s, reel), rows)) {
            rows = {0, 0, 0};
            out.restsAsDrawn = false;
        }
        for (int r = 0; r < kRows; ++r) codes[reel][r] = paytable_.positionCode(rows[static_cast<size_t>(r)]);
    }
    // Clamped to the size of lineWin and lineFirstRow. Entries past lineCount are not cleared, so
    // a reused result may still hold older values there.
    int lines = s.lineCount < 0 ? 0 : s.lineCount > kMaxLines ? kMaxLines : s.lineCount;
    out.lineCount = lines;
    for (int line = 1; line <= lines; ++line) {
        int a = codes[0][lineRow(line, 0)];
        int b = codes[1][lineRow(line, 1)];
        int c = codes[2][lineRow(line, 2)];
        out.lineWin[line - 1] = paytable_.winGold(a, b, c);
        out.lineFirstRow[line - 1] = paytable_.canWinGoldIndex(a, b, c);
    }
}

}  // namespace rules
