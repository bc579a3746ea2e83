/*
 * Loads the game configuration from an assets folder and builds from it one spin core per machine,
 * along with the level thresholds. Everything is made in Machines::load, which returns either a
 * complete object or null with a reason; afterwards the simulator only reads it. Names, titles and
 * bet sequences come from the rules' own tables and need no loaded configuration.
 */
#include "SimMachines.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "rules/BetRules.h"
#include "rules/MachineFacts.h"
#include "rules/OutcomeSteering.h"

namespace sim {

int machineFromName(const std::string& name) {
    for (int m : kMachineList)
        if (name == machineKey(m)) return m;
    return 0;
}

const char* machineKey(int machine) {
    const rules::MachineFacts* facts = rules::machineFacts(machine);
    return facts ? facts->name : "none";
}

const char* machineTitle(int machine) {
    const rules::MachineFacts* facts = rules::machineFacts(machine);
    return facts ? facts->title : "None";
}

std::unique_ptr<Machines> Machines::load(const std::string& assetDir, std::string* why) {
    if (!eng::FileUtils::isFileExist(assetDir + "/Classic.plist")) {
        if (why) *why = "no machine lists in " + assetDir;
        return nullptr;
    }
    eng::FileUtils& files = eng::FileUtils::instance();
    const std::vector<std::string> searched = files.searchPaths();
    // The search path belongs to the shared FileUtils instance. It is narrowed to this folder
    // while TVRConfig is constructed and put back straight after, ahead of the early returns
    // below.
    files.setSearchPaths({assetDir});
    std::unique_ptr<Machines> out(new Machines());
    out->assetDir_ = assetDir;
    out->config_ = eng::adopt(new TVRConfig());
    files.setSearchPaths(searched);
    const TVRConfig& c = *out->config_;
    for (int m : kMachineList) {
        const MachineTable* table = c.tableForLevel(m);
        if (!table || table->m == 0) {
            if (why) *why = std::string("no strip for ") + machineTitle(m) + " in " + assetDir;
            return nullptr;
        }
        // Cores are stored in the order of kMachineList, and core() finds them by their distance
        // from LEVEL_CLASSIC. The list and the machine numbers must therefore stay consecutive and
        // in the same order.
        out->cores_.emplace_back(m, *table, rules::ladderFromConfig(c, m));
    }
    out->thresholds_ = rules::levelThresholdsOf(c);
    // The lists' working arrays were autoreleased; no frame loop drains them here.
    eng::AutoreleasePool::current().drain();
    return out;
}

const rules::SpinCore& Machines::core(int machine) const {
    int i = machine - LEVEL_CLASSIC;
    // A number outside the list falls back to the first core instead of reading past the vector.
    if (i < 0 || i >= static_cast<int>(cores_.size())) i = 0;
    return cores_[static_cast<size_t>(i)];
}

std::vector<int> Machines::bets(int machine) const {
    return betSequence(machine);
}

std::vector<int> betSequence(int machine) {
    std::vector<int> out{1};
    // nextBet goes round in a circle, so coming back to 1 ends the sequence. The size limit stops
    // the loop at 32 entries should 1 never come up again.
    for (int b = rules::nextBet(machine, 1); b != 1 && out.size() < 32; b = rules::nextBet(machine, b))
        out.push_back(b);
    return out;
}

int Machines::freshAwardCount(int machine) const {
    const TVRConfig& c = *config_;
    switch (machine) {
        case LEVEL_FRUIT:
            return c.getInitFruitAwardMoney();
        case LEVEL_ANIMAL:
            return c.getInitAnimalAwardMoney();
        case LEVEL_PIRATES:
            return c.getInitPiratesAwardMoney();
        default:
            return c.getInitClassicAwardMoney();
    }
}

std::string defaultAssetDir() {
#ifdef TOVRANA_SIM_ASSETS
    // This folder is taken only if it holds the Classic list; the fallbacks are returned
    // unchecked, and Machines::load reports them if they lack it.
    if (eng::FileUtils::isFileExist(std::string(TOVRANA_SIM_ASSETS) + "/Classic.plist"))
        return TOVRANA_SIM_ASSETS;
#endif
#ifdef TOVRANA_SIM_SOURCE_ASSETS
    return TOVRANA_SIM_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

}  // namespace sim
