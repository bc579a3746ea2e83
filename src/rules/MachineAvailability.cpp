/*
 * Looks for one paytable row that both pays and can be lined up from the strip's symbols, and
 * returns an empty reason at the first one found.
 */
#include "rules/MachineAvailability.h"

#include <set>

#include "engine/Value.h"
#include "rules/TVRConfig.h"
#include "rules/WinMatching.h"

namespace rules {

std::string unplayableReason(const MachineTable& table) {
    if (table.m <= 0 || table.symbolIds->count() == 0) return "its list gives no symbols";
    std::set<int> onStrip;
    for (const std::string& id : fieldsOf(table.symbolIds.get()))
        onStrip.insert(eng::parseDecimalInt(id.c_str()));
    for (const std::string& row : fieldsOf(table.payTable.get())) {
        const Fields f = splitText(row, ',');
        // A row is an award and three symbol ids; other shapes and awards of 0 or less prove
        // nothing.
        if (f.size() != 4 || eng::parseDecimalInt(f[0].c_str()) <= 0) continue;
        bool makeable = true;
        for (size_t i = 1; i < f.size() && makeable; ++i) {
            const int id = eng::parseDecimalInt(f[i].c_str());
            // With 1, 2 and 3 on the strip, "50,1,0,3" is makeable and "50,1,7,3" is not.
            makeable = id == 0 || onStrip.count(id) > 0;
        }
        if (makeable) return std::string();
    }
    return "no line its strip can make wins anything";
}

}  // namespace rules
