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
bool rowsForStop(int stripLength, int showElmeIndex, int showPosIndex, ReelRows& out);

// The row (0-2) that pay line `line` (1-based) passes through on reel 0-2;
// lines above 5 (and below 1) read the middle row like line 1.
int lineRow(int line, int reel);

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
