// Fuzzes the machine property lists as TVRConfig reads them: up to five
// files ("Menu.plist", "Classic.plist", "Fruit.plist", "Animal.plist",
// "Pirates.plist", cut from one input at kFileSeparator; a missing piece is a
// missing file). Whatever the lists hold, the configuration is built and each
// machine then steers spins on its table and matches the lines its reels
// would show, the way the machine screen does, without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "rules/BetRules.h"
#include "rules/LevelIndex.h"
#include "rules/OutcomeSteering.h"
#include "rules/SpinLines.h"
#include "rules/TVRConfig.h"
#include "rules/WinMatching.h"

namespace {

const char* const kLists[] = {"Menu.plist", "Classic.plist", "Fruit.plist", "Animal.plist", "Pirates.plist"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quietLog();
    static const bool paths = [] {
        eng::FileUtils::instance().setSearchPaths({fuzz_support::scratchDir()});
        return true;
    }();
    (void)paths;
    auto pieces = fuzz_support::splitInput(data, size, 5);
    for (size_t i = 0; i < 5; ++i) {
        if (i < pieces.size())
            fuzz_support::writeScratch(kLists[i], pieces[i]);
        else
            fuzz_support::removeScratch(kLists[i]);
    }
    {
        eng::RefPtr<TVRConfig> config = eng::adopt(new TVRConfig());
        for (int level = LEVEL_HOME; level <= LEVEL_PIRATES; ++level) {
            const MachineTable* table = config->tableForLevel(level);
            if (!table || table->symbolNames->count() != table->symbolIds->count()) std::abort();
            if (level != LEVEL_HOME && static_cast<int>(table->symbolIds->count()) != table->m) std::abort();
        }
        // The machine screen's path: steer, read the rows the reels show, match the lines.
        for (int machine = LEVEL_CLASSIC; machine <= LEVEL_PIRATES; ++machine) {
            const MachineTable& table = *config->tableForLevel(machine);
            const rules::AwardLadder ladder = rules::ladderFromConfig(*config, machine);
            const rules::Fields rows = rules::fieldsOf(table.payTable.get());
            rules::SteeringState s;
            s.machine = machine;
            s.betPerLine = rules::topRungBet(machine);
            s.lineCount = rules::maxLinesFor(machine);
            for (int n = 0; n < 8; ++n) {
                s.income += 1000;
                rules::steerSpin(s, ladder);
                rules::Fields ids[3];
                for (int r = 0; r < 3; ++r) {
                    // The strip positions around the stop, one past each end of the strip too.
                    const int p = s.stopElem[r] + 1;
                    rules::Fields shown{std::to_string(p - 1), std::to_string(p), std::to_string(p + 1)};
                    if (n == 7) shown = {"0", std::to_string(table.m + 1), "-3"};
                    ids[r] = rules::changedIndexToId(table, shown);
                }
                for (const std::string& line : rules::getSpinString(s.lineCount, &ids[0], &ids[1], &ids[2])) {
                    rules::WinGold(line, rows);
                    rules::CanWinGoldIndex(line, rows);
                }
            }
        }
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
