#pragma once
// What a reel at rest shows and how the pay lines read it: from a reel's stop
// (symbol and row) to its three rows, from rows (strip positions) to symbol
// ids, and from three reels' ids to one spin-result text per pay line. The
// machine screen's changedIndexToId and getSpinString forward here with the
// current machine's table. Pure; any thread.
#include <array>
#include <string>
#include <vector>

#include "rules/WinMatching.h"

struct MachineTable;
namespace eng {
class Array;
}

namespace rules {

// Rows of a reel: 0 top, 1 middle, 2 bottom.
constexpr int kRows = 3;
constexpr int kMaxLines = 5;

// 1-based strip positions centred on the top, middle and bottom rows, 0 where
// no symbol is centred.
using ReelRows = std::array<int, kRows>;

// The picture of a reel of stripLength symbols stopped with symbol
// showElmeIndex (1-based) on row showPosIndex (0 top, 1 middle, 2 bottom):
// middle (0, k, 0); top (k, 0, k - 1); bottom (k + 1, 0, k); neighbours wrap
// round the strip. False (and out untouched) when k is not on the strip or
// the row is not 0-2: the reel then rests wherever its spin ended.
inline bool rowsForStop(int stripLength, int showElmeIndex, int showPosIndex, ReelRows& out) {
    const int m = stripLength, k = showElmeIndex;
    if (m < 1 || k < 1 || k > m) return false;
    const int below = k == 1 ? m : k - 1;
    const int above = k == m ? 1 : k + 1;
    switch (showPosIndex) {
        case 0:
            out = {k, 0, below};
            return true;
        case 1:
            out = {0, k, 0};
            return true;
        case 2:
            out = {above, 0, k};
            return true;
        default:
            return false;
    }
}

// Rows per line and reel; index 0 is line 1.
inline constexpr int kLineRows[kMaxLines][3] = {
    {1, 1, 1},  // middle
    {0, 0, 0},  // top
    {2, 2, 2},  // bottom
    {0, 1, 2},  // top-left to bottom-right
    {2, 1, 0},  // bottom-left to top-right
};

// The row (0-2) that pay line `line` (1-based) passes through on reel 0-2;
// lines above 5 (and below 1) read the middle row like line 1.
inline int lineRow(int line, int reel) {
    if (line < 1 || line > kMaxLines) line = 1;
    if (reel < 0 || reel > 2) return 1;
    return kLineRows[line - 1][reel];
}

// changedIndexToId: each row's strip position p > 0 becomes the table's id
// p - 1; "0" (and a position off the strip) stays "0". Always three fields;
// missing rows read "0".
Fields changedIndexToId(const MachineTable& table, const Fields& rows);
// The same on a collision list; new autoreleased array of three eng::String.
eng::Array* changedIndexToId(const MachineTable& table, const eng::Array* rows);

// getSpinString: lineCount texts "id,id,id", line 1 first. A null reel
// contributes "0" to every line; a reel with fewer than three rows reads "0"
// for the missing ones.
std::vector<std::string> getSpinString(int lineCount, const Fields* ids1, const Fields* ids2,
                                       const Fields* ids3);
// The same on arrays; null when all three are null, else a new autoreleased
// array of eng::String.
eng::Array* getSpinString(int lineCount, const eng::Array* ids1, const eng::Array* ids2,
                          const eng::Array* ids3);

}  // namespace rules
