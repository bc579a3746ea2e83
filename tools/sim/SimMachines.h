#pragma once
// The four machines as the simulator plays them: the game's configuration read
// from a packaged assets folder, one spin core per machine, and the figures of
// a fresh player record. Immutable once loaded; shared by every thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "rules/LevelProgress.h"
#include "rules/SpinCore.h"
#include "rules/TVRConfig.h"

namespace sim {

constexpr int kMachineList[] = {LEVEL_CLASSIC, LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES};

// "classic", "fruit", "animal", "pirates" -> Level_Index; 0 for anything else.
int machineFromName(const std::string& name);
// Lower-case command-line name; "Classic" style with capital.
const char* machineKey(int machine);
const char* machineTitle(int machine);

// The bet button's sequence from 1 (1, 2, 3 … the maximum bet): the only
// bets per line a player can choose.
std::vector<int> betSequence(int machine);

// The coins of a fresh record once the first run's grant has been made.
constexpr int kFreshCoins = 800;

class Machines {
public:
    // Reads the machine lists from assetDir. Null, with why set, when a
    // machine list is missing or has no strip.
    static std::unique_ptr<Machines> load(const std::string& assetDir, std::string* why);

    const TVRConfig& config() const { return *config_; }
    const rules::SpinCore& core(int machine) const;
    // The experience thresholds of the levels, as the configuration has them.
    const rules::LevelThresholds& levelThresholds() const { return thresholds_; }
    // The bet button's sequence from 1 (1, 2, 3 … maxBet).
    std::vector<int> bets(int machine) const;
    // The award counter of a fresh record.
    int freshAwardCount(int machine) const;
    const std::string& assetDir() const { return assetDir_; }

private:
    Machines() = default;
    std::string assetDir_;
    eng::RefPtr<TVRConfig> config_;
    std::vector<rules::SpinCore> cores_;  // Classic, Fruit, Animal, Pirates
    rules::LevelThresholds thresholds_;
};

// The assets folder the simulator reads when none is named: the build tree's
// packaged copy, else the source tree's.
std::string defaultAssetDir();

}  // namespace sim
