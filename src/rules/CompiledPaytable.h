#pragma once
// A machine's paytable compiled for the simulator and the spin core: the
// strip's ids become small integer codes (0 is "no symbol"), and the result of
// WinGold and of CanWinGold for every possible line (every triple of codes) is
// worked out once, with the rows held as symbol counts and the containment of
// matching rows in one another decided at compile time. Immutable after
// construction; safe to share between threads.
#include <cstdint>
#include <string>
#include <vector>

struct MachineTable;

namespace rules {

class CompiledPaytable {
public:
    CompiledPaytable() = default;
    // stripIds: the strip's ids in strip order; rows: "award,id,id,id" texts.
    CompiledPaytable(const std::vector<std::string>& stripIds, const std::vector<std::string>& rows);
    static CompiledPaytable fromTable(const MachineTable& table);

    // Symbols on the strip.
    int stripLength() const { return static_cast<int>(positionCodes_.size()) - 1; }
    // Distinct symbol texts (codes 1 … symbolCount()).
    int symbolCount() const { return static_cast<int>(texts_.size()) - 1; }
    // The text of a code; code 0 is "0".
    const std::string& codeText(int code) const { return texts_[static_cast<size_t>(code)]; }
    // Code of 1-based strip position p; 0 (and any p off the strip) gives 0.
    int positionCode(int p) const {
        return p > 0 && p < static_cast<int>(positionCodes_.size()) ? positionCodes_[static_cast<size_t>(p)]
                                                                    : 0;
    }

    // WinGold of the line (codeText(a), codeText(b), codeText(c)).
    int winGold(int a, int b, int c) const { return win_[index(a, b, c)]; }
    // CanWinGoldIndex of the same line: the first row CanComparison accepts, or -1.
    int canWinGoldIndex(int a, int b, int c) const { return first_[index(a, b, c)]; }
    const std::vector<std::string>& rows() const { return rows_; }

private:
    size_t index(int a, int b, int c) const {
        return (static_cast<size_t>(a) * side_ + static_cast<size_t>(b)) * side_ + static_cast<size_t>(c);
    }

    std::vector<std::string> texts_{"0"};
    std::vector<int> positionCodes_{0};  // index 0 unused
    std::vector<std::string> rows_;
    size_t side_ = 1;
    std::vector<int32_t> win_{0};
    std::vector<int16_t> first_{-1};
};

}  // namespace rules
