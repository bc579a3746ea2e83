#include "store/GameDataMananger.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Value.h"
#include "platform/TVRBuildSettings.h"
#include "store/DataFileSystem.h"
#include "store/DataFileWriter.h"

namespace {

GameDataMananger* g_instance = nullptr;
GameDataMananger::WriteTiming g_timing = GameDataMananger::WriteTiming::AtOnce;

GameDataSettings& currentSettings() {
    static GameDataSettings s;
    return s;
}

// Names new files and also finds existing ones and their leftover temporaries; with another
// prefix, records already saved would no longer be found.
const char* const kPrefix = "GameData";

// Paths are joined with "/" later, so "/data/" becomes "/data"; the root "/" stays as it is.
std::string withoutTrailingSlash(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

}  // namespace

std::string GameDataSettings::defaultAppId() {
    return TVRBuildSettings::appId();
}
std::string GameDataSettings::defaultAppVersion() {
    return TVRBuildSettings::appVersion();
}

GameDataMananger* GameDataMananger::sharedGameDataMananger() {
    // The settings are taken at this first call, so configure() has to come before it to have an
    // effect.
    if (!g_instance) g_instance = new GameDataMananger(currentSettings());
    return g_instance;
}

void GameDataMananger::configure(const GameDataSettings& settings) {
    if (g_instance)
        eng::log("STORE: data file settings changed while the data file is open; used from next start");
    currentSettings() = settings;
}

const GameDataSettings& GameDataMananger::settings() {
    return currentSettings();
}

GameDataMananger* GameDataMananger::existingInstance() {
    return g_instance;
}

void GameDataMananger::resetForTesting() {
    if (g_instance) g_instance->release();
    g_instance = nullptr;
    currentSettings() = GameDataSettings();
    g_timing = WriteTiming::AtOnce;
}

void GameDataMananger::setWriteTiming(WriteTiming timing) {
    g_timing = timing;
    // A change left pending under the other timing would otherwise wait for the next setter.
    if (timing == WriteTiming::AtOnce && g_instance) g_instance->commit();
}

GameDataMananger::WriteTiming GameDataMananger::writeTiming() {
    return g_timing;
}

GameDataMananger::GameDataMananger(const GameDataSettings& settings) {
    document_ = eng::adopt(new GameDataOperate());
    dataDirectory_ = withoutTrailingSlash(
        settings.dataDir.empty() ? eng::FileUtils::instance().getWritablePath() : settings.dataDir);
    if (!eng::FileUtils::isDirectoryExist(dataDirectory_) &&
        !eng::FileUtils::createDirectories(dataDirectory_)) {
        eng::log("STORE: cannot create the data directory %s", dataDirectory_.c_str());
    }
    password_ = settings.appId;
    appVersion_ = settings.appVersion;
    durableWrites_ = settings.durableWrites;
    frameSaveSpacing_ = settings.frameSaveSpacing;
    document_->setDurableWrites(durableWrites_);
    // Needs the directory, password, version and durability set above, because it lists, names,
    // opens and may already copy files.
    openDataFile();
    // Taken after opening, so that loading the record does not count as a change in the first
    // frame.
    revisionAtFrameEnd_ = document_->revision();
}

// --- typed writes ---

template <class Setter, class Value>
void GameDataMananger::write(Setter set, const char* key, const Value& value) {
    uint64_t before = document_->revision();
    ((*document_).*set)(key, value);
    if (g_timing == WriteTiming::AtOnce) {
        // Every write saves, as it always has, changed or not.
        pending_ = true;
        commit();
    } else if (document_->revision() != before) {
        pending_ = true;
    }
}

void GameDataMananger::setBoolForKey(const char* key, bool value) {
    write(&GameDataOperate::setBoolForKey, key, value);
}

void GameDataMananger::setIntegerForKey(const char* key, int value) {
    write(&GameDataOperate::setIntegerForKey, key, value);
}

void GameDataMananger::setInt64ForKey(const char* key, int64_t value) {
    write(&GameDataOperate::setInt64ForKey, key, value);
}

void GameDataMananger::setFloatForKey(const char* key, float value) {
    write(&GameDataOperate::setFloatForKey, key, value);
}

void GameDataMananger::setDoubleForKey(const char* key, double value) {
    write(&GameDataOperate::setDoubleForKey, key, value);
}

void GameDataMananger::setStringForKey(const char* key, const std::string& value) {
    write(&GameDataOperate::setStringForKey, key, value);
}

bool GameDataMananger::commit() {
    if (!pending_) return true;
    // The record in memory is no record read from the disk: writing it
    // would put a fresh one over the player's.
    if (memoryOnly_) return false;
    ++saveCount_;
    ensureDataDirectory();
    if (saveDataFile()) {
        pending_ = false;
        pendingFor_ = 0;
        if (saveFailing_) eng::log("STORE: the data file is written again");
        saveFailing_ = false;
        return true;
    }
    if (!saveFailing_) {
        eng::log(
            "STORE: the data file could not be written; the record stays in memory and is written "
            "again at the next chance");
    }
    saveFailing_ = true;
    return false;
}

void GameDataMananger::frameEnded(double dt) {
    const bool changedThisFrame = document_->revision() != revisionAtFrameEnd_;
    // Updated even when nothing is pending, so the next frame compares with this one and not with
    // an older state.
    revisionAtFrameEnd_ = document_->revision();
    if (!pending_) return;
    if (dt > 0) pendingFor_ += dt;
    // A microsecond of slack: ninety frames of 1/60 s add up to a hair under 1.5 s.
    if (saveFailing_ || !changedThisFrame || pendingFor_ >= frameSaveSpacing_ - 1e-6) commit();
}

bool GameDataMananger::ensureDataDirectory() {
    if (isDirectory(dataDirectory_)) return true;
    // Gone during play (a cleaner app, a user in a file manager): made again,
    // so this save and every later one have somewhere to go.
    if (eng::FileUtils::createDirectories(dataDirectory_)) {
        eng::log("STORE: the data directory %s was gone; made again", dataDirectory_.c_str());
        return true;
    }
    return false;
}

// --- names ---

std::string GameDataMananger::getCurAppVersion() const {
    // Pads the version to three fields, which splitStringWithStr() relies on to find the counter:
    // "2" becomes "2_0_0", "1.0" becomes "1_0_0" and "1.2.3" becomes "1_2_3".
    std::string tag = appVersion_;
    std::replace(tag.begin(), tag.end(), '.', '_');
    size_t parts = static_cast<size_t>(std::count(appVersion_.begin(), appVersion_.end(), '.'));
    if (appVersion_.empty() || appVersion_[0] != '.') ++parts;
    if (parts <= 1) {
        tag += "_0_0";
    } else if (parts == 2) {
        tag += "_0";
    }
    return tag;
}

// Version "1_0_0" and counter 3 give "GameData_1_0_0_3.xml"; splitStringWithStr() takes the same
// form apart, so the two must change together.
std::string GameDataMananger::nameFor(const std::string& version, int counter) const {
    return std::string(kPrefix) + "_" + version + "_" + std::to_string(counter) + ".xml";
}

// Cuts at the first and fourth underscore: "GameData_1_0_0_3.xml" gives version "1_0_0" and
// counter "3", the last four characters being dropped as the extension. With no underscore both
// results are empty; with fewer than four, all the text after the first becomes the version and
// the counter stays empty.
void GameDataMananger::splitStringWithStr(const std::string& name, std::string& version,
                                          std::string& counter) {
    version.clear();
    counter.clear();
    size_t first = name.find('_');
    if (first == std::string::npos) return;
    size_t fourth = first;
    for (int i = 0; i < 3 && fourth != std::string::npos; ++i) fourth = name.find('_', fourth + 1);
    if (fourth == std::string::npos) {
        version = name.substr(first + 1);
        return;
    }
    version = name.substr(first + 1, fourth - first - 1);
    std::string rest = name.substr(fourth + 1);
    if (rest.size() >= 4) counter = rest.substr(0, rest.size() - 4);
}

// Compares field by field as numbers, so "1_10_0" is newer than "1_9_0", which a text comparison
// would turn round. It stops at the end of the shorter one: "1_2" and "1_2_5" count as equal.
int GameDataMananger::compareFileVersion(const std::string& a, const std::string& b) {
    size_t ia = 0;
    size_t ib = 0;
    for (;;) {
        size_t ja = a.find('_', ia);
        size_t jb = b.find('_', ib);
        int ca =
            eng::parseDecimalInt(a.substr(ia, ja == std::string::npos ? std::string::npos : ja - ia).c_str());
        int cb =
            eng::parseDecimalInt(b.substr(ib, jb == std::string::npos ? std::string::npos : jb - ib).c_str());
        if (ca < cb) return -1;
        if (ca > cb) return 1;
        if (ja == std::string::npos || jb == std::string::npos) return 0;
        ia = ja + 1;
        ib = jb + 1;
    }
}

// The version decides first, and the counter only between equal versions, also as a number, so 10
// comes after 9. Returns 1 when a is newer, -1 when b is, otherwise 0.
int GameDataMananger::compareFileName(const std::string& a, const std::string& b) {
    std::string va, ca, vb, cb;
    splitStringWithStr(a, va, ca);
    splitStringWithStr(b, vb, cb);
    if (va == vb) {
        int na = eng::parseDecimalInt(ca.c_str());
        int nb = eng::parseDecimalInt(cb.c_str());
        return na > nb ? 1 : (na < nb ? -1 : 0);
    }
    return compareFileVersion(va, vb);
}

// --- files ---

bool GameDataMananger::isDirectory(const std::string& path) {
    struct stat st;
    // lstat() does not follow symbolic links, so findAllFiles() does not descend through one and
    // cannot be led round in a circle.
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool GameDataMananger::isFileExist(const std::string& path) {
    return eng::FileUtils::isFileExist(path);
}

void GameDataMananger::findAllFiles(const std::string& dir) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d)) names.emplace_back(e->d_name);
    ::closedir(d);
    // readdir() promises no order; sorting makes the scan the same each time.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        // Skips "." and "..", which would recurse without end, and also the hidden temporaries and
        // set-aside files.
        if (name.empty() || name[0] == '.') continue;
        const std::string path = dir + "/" + name;
        if (isDirectory(path)) {
            findAllFiles(path);
            continue;
        }
        eng::log("STORE: found %s/%s", dir.c_str(), name.c_str());
        // Only the bare name is kept, even from a subdirectory; createDataFile() later drops the
        // names that are not directly in the data directory.
        if (name.find(kPrefix) != std::string::npos) foundNames_.push_back(name);
    }
}

void GameDataMananger::removeFile(const std::string& name) {
    if (held_.count(name)) return;
    const std::string path = pathOf(name);
    if (!isFileExist(path)) return;
    if (DataFileSystem::current().unlink(path.c_str()) == 0) {
        reportedDeleteFaults_.clear();
    } else if (reportedDeleteFaults_.insert(errno).second) {
        // Once per kind until a delete works again: a read-only folder must
        // not write this at every frame end.
        eng::log("STORE: cannot delete %s: %s", path.c_str(), std::strerror(errno));
    }
}

bool GameDataMananger::writeTo(const std::string& name) {
    if (held_.count(name)) return true;  // not ours to replace: see openDataFile
    // Something that is no file under a generation's name (a folder, a
    // device) would fail this write and every later one: move it away first.
    if (isNonFile(pathOf(name))) setAside(name);
    return document_->saveFileTo(pathOf(name));
}

bool GameDataMananger::isNonFile(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

void GameDataMananger::copyAcrossVersions(const std::string& newName) {
    // The newest older file that loads is carried over; a damaged newest one
    // must not cost the player the older generations behind it.
    for (size_t i = 1; i < foundNames_.size(); ++i) {
        // Counting starts at 1 because entry 0 is the new version's own name, which
        // createDataFile() has just put in front. Each candidate gets its own document, so a
        // damaged one leaves document_ alone.
        eng::RefPtr<GameDataOperate> old = eng::adopt(new GameDataOperate());
        old->setDurableWrites(durableWrites_);
        if (old->openFileWithAppID(pathOf(foundNames_[i]), password_) && old->hasRootElement()) {
            if (old->writeArchiveTo(pathOf(newName))) {
                eng::log("STORE: data of %s carried over to %s", foundNames_[i].c_str(), newName.c_str());
            }
            return;
        }
    }
}

// Fills generations with four names, newest first, and deletes the files beyond them. A name in
// the list need not exist on disk yet.
void GameDataMananger::createDataFile(_datafile& generations, const std::string& dir) {
    foundNames_.clear();
    findAllFiles(dir);
    // Only files directly in the data directory are generations: a name found
    // in a subdirectory would be taken for a missing newest file and open as
    // a fresh record in front of the real data.
    auto notHere = [&](const std::string& n) {
        if (isFileExist(dir + "/" + n)) return false;
        eng::log("STORE: %s is not a data file of %s; ignored", n.c_str(), dir.c_str());
        return true;
    };
    foundNames_.erase(std::remove_if(foundNames_.begin(), foundNames_.end(), notHere), foundNames_.end());

    const std::string tag = getCurAppVersion();
    if (foundNames_.empty()) {
        // A first start gets counters 3, 2, 1 and 0, so the highest counter is in front here as
        // well.
        for (int g = 0; g < 4; ++g) generations.names[g] = nameFor(tag, 3 - g);
        return;
    }
    // Newest first: newer version, then higher counter; equal names keep their order.
    for (size_t pass = 0; pass + 1 < foundNames_.size(); ++pass) {
        for (size_t j = 0; j + 1 < foundNames_.size() - pass; ++j) {
            if (compareFileName(foundNames_[j], foundNames_[j + 1]) == -1)
                std::swap(foundNames_[j], foundNames_[j + 1]);
        }
    }
    std::string version, counter;
    splitStringWithStr(foundNames_[0], version, counter);
    // When version 1.1 finds "GameData_1_0_0_7.xml" as the newest, "GameData_1_1_0_0.xml" goes in
    // front and receives its data. Files of a version newer than the app stay in front, and saving
    // goes on with their numbering.
    if (compareFileVersion(version, tag) == -1) {
        foundNames_.insert(foundNames_.begin(), nameFor(tag, 0));
        copyAcrossVersions(foundNames_[0]);
    }
    // Names for slots that no file fills: with one file found, the other three get counters 2, 1
    // and 0 of the current version. Slot 0 is always a found or inserted name here.
    const int fallback[4] = {0, 2, 1, 0};
    for (size_t g = 0; g < 4; ++g) {
        generations.names[g] = g < foundNames_.size() ? foundNames_[g] : nameFor(tag, fallback[g]);
    }
    for (size_t i = 4; i < foundNames_.size(); ++i) removeFile(foundNames_[i]);
}

void GameDataMananger::setAside(const std::string& name) {
    // The file leaves its name, so the next generation takes its place, but
    // its bytes stay (hidden, never listed again): a file another build's id
    // encrypted, or a damage some tool can mend, is not thrown away.
    const std::string path = pathOf(name);
    const std::string aside = pathOf(kSetAsidePrefix + name);
    if (isNonFile(path)) {
        // Not a file at all: it only blocks the name. Moved aside whole,
        // under a hidden name nothing holds yet (nothing of it is deleted).
        std::string free = aside;
        struct stat st;
        for (int n = 1; ::lstat(free.c_str(), &st) == 0 && n < 100; ++n)
            free = aside + "." + std::to_string(n);
        if (::rename(path.c_str(), free.c_str()) == 0) {
            eng::log("STORE: %s is not a data file; moved to %s", name.c_str(), free.c_str());
        } else {
            eng::log("STORE: %s is not a data file and cannot be moved away", name.c_str());
        }
    } else if (!isFileExist(path)) {
        eng::log("STORE: %s cannot be read; the next generation is tried", name.c_str());
    } else if (::rename(path.c_str(), aside.c_str()) == 0) {
        eng::log("STORE: %s cannot be read; kept as %s, the next generation is tried", name.c_str(),
                 aside.c_str());
    } else if (::unlink(path.c_str()) == 0) {
        eng::log("STORE: %s cannot be read; deleted, the next generation is tried", name.c_str());
    } else {
        eng::log("STORE: %s cannot be read nor moved away", name.c_str());
    }
}

bool GameDataMananger::openDataFile() {
    int stale = removeStaleTemporaries(dataDirectory_, kPrefix);
    if (stale > 0) eng::log("STORE: removed %d unfinished data file write(s)", stale);
    createDataFile(generations_, dataDirectory_);
    held_.clear();
    memoryOnly_ = false;
    for (const auto& name : generations_.names) {
        currentName_ = name;
        const bool opened = document_->openFileWithAppID(pathOf(name), password_);
        const GameDataOperate::OpenOutcome outcome = document_->lastOpen();
        // Behind a generation that would not open, a name with no file is no
        // record: taking it would start a fresh one.
        if (opened && (held_.empty() || outcome == GameDataOperate::OpenOutcome::Loaded)) {
            if (!held_.empty()) writeAroundHeld();
            return true;
        }
        if (opened) continue;
        if (outcome == GameDataOperate::OpenOutcome::CannotOpen) {
            held_.insert(name);
            eng::log(
                "STORE: %s is there but cannot be opened; kept as it is, never written over, the next "
                "generation is tried",
                name.c_str());
            continue;
        }
        setAside(name);
    }
    if (!held_.empty()) {
        currentName_ = generations_.names[0];
        document_->createDefaultXMLDoc();
        memoryOnly_ = true;
        eng::log(
            "STORE: no generation of the data file can be opened; this session plays in memory and "
            "writes nothing over them");
        return false;
    }
    currentName_ = generations_.names[0];
    if (document_->openFileWithAppID(pathOf(currentName_), password_)) return true;
    // Something that is no file still blocks generation 0: keep a working
    // record in memory; the other generations still get written.
    document_->createDefaultXMLDoc();
    return false;
}

void GameDataMananger::writeAroundHeld() {
    // The saves go to a new name above every generation, so the next launch
    // opens them first; the loaded generation stays second. The held names
    // come last: in the list, so the rotation never takes them for missing.
    std::string version, counter;
    splitStringWithStr(generations_.names[0], version, counter);
    std::vector<std::string> order{nameFor(version, eng::parseDecimalInt(counter.c_str()) + 1), currentName_};
    for (const auto& name : generations_.names)
        if (name != currentName_ && !held_.count(name)) order.push_back(name);
    for (const auto& name : generations_.names)
        if (held_.count(name)) order.push_back(name);
    for (size_t g = 0; g < 4; ++g) generations_.names[g] = order[g];
    eng::log("STORE: %s is loaded; saves go to %s", currentName_.c_str(), order[0].c_str());
}

// Writes the record to the files that suit the generation opened at start, and returns false if
// one of these writes failed, which makes commit() keep the change pending.
bool GameDataMananger::saveDataFile() {
    const auto& g = generations_.names;
    auto missing = [&](int i) { return !isFileExist(pathOf(g[i])); };
    bool ok = true;
    // writeTo() stands before the && so that it runs even after an earlier failure; one bad file
    // does not keep the others from being written.
    auto write = [&](int i) { ok = writeTo(g[i]) && ok; };
    if (currentName_ == g[0]) {
        std::string version, counter;
        splitStringWithStr(g[0], version, counter);
        // With counters 5, 4, 3 and 2 open at 5, the save goes to 6, drops 4 and refills 3 and 2
        // if they are gone. generations_ is not moved on, so later saves in this run work out 6
        // again and do not use up a number each.
        const std::string next = nameFor(version, eng::parseDecimalInt(counter.c_str()) + 1);
        // Once the target is the next generation itself, the flush would
        // write the very bytes the next step writes there again.
        if (document_->targetPath() != pathOf(next)) ok = document_->flush();
        ok = writeTo(next) && ok;
        removeFile(g[1]);
        if (missing(2)) write(2);
        if (missing(3)) write(3);
    } else if (currentName_ == g[1]) {
        // Generation 0 could not be opened, so the file in use is saved first and generation 0 is
        // then written anew from memory.
        ok = document_->flush();
        write(0);
        if (missing(2)) write(2);
        if (missing(3)) write(3);
    } else if (currentName_ == g[2]) {
        // Both newer generations failed to open and are rebuilt from memory, so that the next
        // start finds the current record in front.
        write(0);
        write(1);
        if (missing(3)) write(3);
    } else if (currentName_ == g[3]) {
        // The same repair from the oldest generation; 2 is filled in only if its file is gone.
        write(0);
        write(1);
        if (missing(2)) write(2);
    }
    return ok;
}
