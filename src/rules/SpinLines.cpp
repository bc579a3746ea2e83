/*
 * Converts the strip positions shown on the reels into symbol ids and joins them into one
 * comma-separated text per played line. The overloads taking eng::Array convert to Fields, call
 * the plain versions and convert back.
 */
#include "rules/SpinLines.h"

#include "engine/Value.h"
#include "rules/TVRConfig.h"

namespace rules {

namespace {

const std::string kNone = "0";

// Returns a reference, either into ids or to the static kNone, so a missing reel or row reads as
// "0" without a copy.
const std::string& rowText(const Fields* ids, int row) {
    if (!ids || row < 0 || static_cast<size_t>(row) >= ids->size()) return kNone;
    return (*ids)[static_cast<size_t>(row)];
}

}  // namespace

Fields changedIndexToId(const MachineTable& table, const Fields& rows) {
    Fields out(kRows, kNone);
    for (size_t i = 0; i < static_cast<size_t>(kRows) && i < rows.size(); ++i) {
        int p = eng::parseDecimalInt(rows[i].c_str());
        // Positions count from 1 while stringAtIndex is called with p - 1; a position outside the
        // strip leaves the "0" already in out.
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
    // Lines count from 1, and a lineCount below 1 gives an empty list.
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
    // Null only when all three reels are missing; a single missing one keeps its place as "0", as
    // in "3,3,0".
    if (!ids1 && !ids2 && !ids3) return nullptr;
    Fields f1 = fieldsOf(ids1), f2 = fieldsOf(ids2), f3 = fieldsOf(ids3);
    return arrayOf(
        getSpinString(lineCount, ids1 ? &f1 : nullptr, ids2 ? &f2 : nullptr, ids3 ? &f3 : nullptr));
}

}  // namespace rules
