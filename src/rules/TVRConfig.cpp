#include "rules/TVRConfig.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "rules/MachineAvailability.h"
#include "rules/Rand48.h"

namespace {

// One property list, with the log lines that name it.
class ListReader {
public:
    explicit ListReader(const char* file) : file_(file), dict_(eng::readPlistDictionary(file)) {
        if (dict_->count() == 0) {
            // A missing file has been logged by the reader already.
            std::string path = eng::FileUtils::instance().fullPathForFilename(file);
            if (eng::FileUtils::isFileExist(path))
                eng::log("CONFIG: %s: no entries; its table stays empty", file_);
            empty_ = true;
        }
    }

    bool empty() const { return empty_; }

    int integer(const char* key) const {
        eng::String* s = text(key);
        return s ? s->intValue() : 0;
    }

    // Split at delimiter; an empty array (logged) when the key is absent.
    eng::Array* list(const char* key, char delimiter) const {
        eng::String* s = text(key);
        return TVRConfig::componentByChar(s ? s->getCString() : "", delimiter);
    }

    void complain(const char* key, const char* what, size_t have, size_t need) const {
        eng::log("CONFIG: %s: key \"%s\" holds %zu %s, %zu needed", file_, key, have, what, need);
    }

    const char* file() const { return file_; }

private:
    eng::String* text(const char* key) const {
        eng::String* s = dict_->stringForKey(key);
        if (!s && !empty_) eng::log("CONFIG: %s: key \"%s\" missing", file_, key);
        return s;
    }

    const char* file_;
    eng::Dictionary* dict_;  // autoreleased; lives through construction
    bool empty_ = false;
};

// Keeps entries first, first + step, … of source, count of them at most.
void keepEvery(const eng::Array* source, size_t step, size_t count, eng::Array* into) {
    for (size_t i = 0, at = 0; i < count && at < source->count(); ++i, at += step)
        into->addObject(source->objectAtIndex(at));
}

// Names and ids must pair up one to one: trim both to the shorter and set m to
// it, so that no reader of m indexes past either list. (A short list has
// already been logged.)
void pairUp(MachineTable& t) {
    size_t names = t.symbolNames->count();
    size_t ids = t.symbolIds->count();
    size_t wanted = t.m > 0 ? static_cast<size_t>(t.m) : 0;
    size_t kept = std::min(wanted, std::min(names, ids));
    while (t.symbolNames->count() > kept) t.symbolNames->removeObjectAtIndex(t.symbolNames->count() - 1);
    while (t.symbolIds->count() > kept) t.symbolIds->removeObjectAtIndex(t.symbolIds->count() - 1);
    t.m = static_cast<int>(kept);
}

MachineTable loadMenu(const char* file) {
    MachineTable t;
    ListReader list(file);
    t.n = list.integer("n");
    t.m = list.integer("m");
    long long want = static_cast<long long>(t.n) * t.m;
    size_t need = want > 0 ? static_cast<size_t>(want) : 0;
    for (const char* key : {"name", "yuansuID"}) {
        eng::Array* all = list.list(key, ',');
        if (all->count() < need && !list.empty()) list.complain(key, "entries", all->count(), need);
        keepEvery(all, 1, need, key[0] == 'n' ? t.symbolNames.get() : t.symbolIds.get());
    }
    // The home table keeps n × m entries; its m stays the per-column count.
    size_t kept = std::min(t.symbolNames->count(), t.symbolIds->count());
    while (t.symbolNames->count() > kept) t.symbolNames->removeObjectAtIndex(t.symbolNames->count() - 1);
    while (t.symbolIds->count() > kept) t.symbolIds->removeObjectAtIndex(t.symbolIds->count() - 1);
    return t;
}

MachineTable loadMachine(const char* file) {
    MachineTable t;
    ListReader list(file);
    t.n = list.integer("n");
    t.m = list.integer("m");
    size_t m = t.m > 0 ? static_cast<size_t>(t.m) : 0;
    size_t need = m > 0 ? 3 * (m - 1) + 1 : 0;
    for (const char* key : {"name", "yuansuID"}) {
        eng::Array* all = list.list(key, ',');
        if (all->count() < need && !list.empty()) list.complain(key, "entries", all->count(), need);
        keepEvery(all, 3, m, key[0] == 'n' ? t.symbolNames.get() : t.symbolIds.get());
    }
    pairUp(t);

    eng::Array* rows = list.list("payTable", ';');
    for (size_t i = 0; i < rows->count(); ++i) {
        eng::String* row = rows->stringAtIndex(i);
        eng::Array* fields = TVRConfig::componentByChar(row->getCString(), ',');
        if (fields->count() != 4) {
            // A row the matcher would read past; leaving it out keeps the rest paying.
            eng::log("CONFIG: %s: key \"payTable\" row %zu \"%s\" has %zu fields, 4 needed; row skipped",
                     file, i + 1, row->getCString(), fields->count());
            continue;
        }
        t.payTable->addObject(row);
    }
    t.maxNote = list.integer("maxNote");
    t.maxLine = list.integer("maxLine");
    return t;
}

}  // namespace

MachineTable::MachineTable()
    : symbolNames(eng::Array::create()), symbolIds(eng::Array::create()), payTable(eng::Array::create()) {}

TVRConfig::TVRConfig() {
    menuTable = loadMenu("Menu.plist");
    classicTable = loadMachine(rules::factsOf(LEVEL_CLASSIC).machineList);
    fruitTable = loadMachine(rules::factsOf(LEVEL_FRUIT).machineList);
    animalTable = loadMachine(rules::factsOf(LEVEL_ANIMAL).machineList);
    piratesTable = loadMachine(rules::factsOf(LEVEL_PIRATES).machineList);
    for (const rules::MachineFacts& f : rules::kMachines) {
        const std::string why = unplayableReason(f.machine);
        if (!why.empty())
            eng::log("CONFIG: %s: %s; the machine cannot be played and does not open", f.machineList,
                     why.c_str());
    }
}

std::string TVRConfig::unplayableReason(int level) const {
    const MachineTable* t = level >= LEVEL_CLASSIC ? tableForLevel(level) : nullptr;
    return t ? rules::unplayableReason(*t) : "no such machine";
}

TVRConfig::~TVRConfig() = default;

const MachineTable* TVRConfig::tableForLevel(int level) const {
    switch (level) {
        case LEVEL_HOME:
            return &menuTable;
        case LEVEL_CLASSIC:
            return &classicTable;
        case LEVEL_FRUIT:
            return &fruitTable;
        case LEVEL_ANIMAL:
            return &animalTable;
        case LEVEL_PIRATES:
            return &piratesTable;
        default:
            return nullptr;
    }
}

eng::Array* TVRConfig::componentByChar(const char* text, char delimiter) {
    eng::Array* out = eng::Array::create();
    if (!text) return out;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == delimiter || *p == '\0') {
            // A piece ending at the end of the text is only an element when it is not empty.
            if (*p == delimiter || p != start) out->addObject(eng::String::create(std::string(start, p)));
            if (*p == '\0') break;
            start = p + 1;
        }
    }
    return out;
}

int TVRConfig::getRandomNumber(int low, int high) {
    assert(high > low && "getRandomNumber draws from low to high - 1; pass high > low");
    long long span = static_cast<long long>(high) - low;
    if (span <= 0) return low;
    const long r = rules::drawRandom();  // 0 … 2^31 - 1
    // The same remainder in 32 bits when the span fits (every draw of play).
    if (span <= 0xffffffffLL)
        return static_cast<int>(
            low + static_cast<long long>(static_cast<uint32_t>(r) % static_cast<uint32_t>(span)));
    return static_cast<int>(low + r % span);
}
