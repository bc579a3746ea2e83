#include "rules/SpinLines.h"

#include "engine/Value.h"
#include "rules/TVRConfig.h"

namespace rules {

namespace {

// Rows per line and reel; index 0 is line 1.
constexpr int kLineRows[kMaxLines][3] = {
    {1, 1, 1},  // middle
    {0, 0, 0},  // top
    {2, 2, 2},  // bottom
    {0, 1, 2},  // top-left to bottom-right
    {2, 1, 0},  // bottom-left to top-right
};

const std::string kNone = "0";

const std::string& rowText(const Fields* ids, int row) {
    if (!ids || row < 0 || static_cast<size_t>(row) >= ids->size()) return kNone;
    return (*ids)[static_cast<size_t>(row)];
}

}  // namespace

bool rowsForStop(int stripLength, int showElmeIndex, int showPosIndex, ReelRows& out) {
    int m = stripLength, k = showElmeIndex;
    if (m < 1 || k < 1 || k > m) return false;
    int below = k == 1 ? m : k - 1;
    int above = k == m ? 1 : k + 1;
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

int lineRow(int line, int reel) {
    if (line < 1 || line > kMaxLines) line = 1;
    if (reel < 0 || reel > 2) return 1;
    return kLineRows[line - 1][reel];
}

Fields changedIndexToId(const MachineTable& table, const Fields& rows) {
    Fields out(kRows, kNone);
    for (size_t i = 0; i < static_cast<size_t>(kRows) && i < rows.size(); ++i) {
        int p = eng::parseDecimalInt(rows[i].c_str());
        if (p < 1 || !table.symbolIds || static_cast<size_t>(p) > table.symbolIds->count()) continue;
        eng::String* id = table.symbolIds->stringAtIndex(static_cast<size_t>(p) - 1);
        if (id) out[i] = id->str();
    }
    return out;
}

eng::Array* changedIndexToId(const MachineTable& table, const eng::Array* rows) {
    return arrayOf(changedIndexToId(table, fieldsOf(rows)));
}

std::vector<std::string> getSpinString(int lineCount, const Fields* ids1, const Fields* ids2,
                                       const Fields* ids3) {
    std::vector<std::string> out;
    const Fields* reels[3] = {ids1, ids2, ids3};
    for (int line = 1; line <= lineCount; ++line) {
        std::string text;
        for (int r = 0; r < 3; ++r) {
            if (r) text += ',';
            text += rowText(reels[r], lineRow(line, r));
        }
        out.push_back(std::move(text));
    }
    return out;
}

eng::Array* getSpinString(int lineCount, const eng::Array* ids1, const eng::Array* ids2,
                          const eng::Array* ids3) {
    if (!ids1 && !ids2 && !ids3) return nullptr;
    Fields f1 = fieldsOf(ids1), f2 = fieldsOf(ids2), f3 = fieldsOf(ids3);
    return arrayOf(
        getSpinString(lineCount, ids1 ? &f1 : nullptr, ids2 ? &f2 : nullptr, ids3 ? &f3 : nullptr));
}

}  // namespace rules
