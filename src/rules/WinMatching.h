#pragma once
// Win matching on spin-result lines: a paytable row names up to three symbol
// ids that must all appear somewhere on the line, in any order; "0" in a row
// stands for any symbol. These free functions are the reference the settlement,
// the highlight and the simulator agree on; TVRConfig's members of the same
// names forward here. Pure, no engine state; any thread.
#include <string>
#include <vector>

namespace eng {
class Array;
}

namespace rules {

using Fields = std::vector<std::string>;

// Splits text at every delimiter the way TVRConfig::componentByChar does: ""
// gives no element, a trailing delimiter adds no empty one, two in a row give
// an empty one.
Fields splitText(const std::string& text, char delimiter);

// Text test of one row: each row field after the award (field 0), unless it
// is exactly "0", takes the first unused line position with the same text.
bool Comparison(const Fields& line, const Fields& row);

// The same on decimal integer values: a field worth 0 is the wildcard.
bool CanComparison(const Fields& line, const Fields& row);

// Award sum of a line ("id,id,id") against the rows ("award,id,id,id") in
// order. A matching row pays unless an earlier matching row contains its
// symbols (that row's award field counting as one more symbol); once one row
// has been skipped so, every later matching row is skipped too. The sum is
// clamped to the int range.
int WinGold(const std::string& line, const std::vector<std::string>& rows);

// Index of the first row CanComparison accepts, or -1.
int CanWinGoldIndex(const std::string& line, const std::vector<std::string>& rows);

// The first accepted row split into its fields, or four "0".
Fields CanWinGold(const std::string& line, const std::vector<std::string>& rows);

// ---- adapters for the engine's arrays of eng::String (non-strings read as "") ----
Fields fieldsOf(const eng::Array* array);
// New autoreleased array of eng::String.
eng::Array* arrayOf(const Fields& fields);

}  // namespace rules
