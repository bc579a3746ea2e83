#pragma once
// The one owner of the player's data file. It keeps up to four generations of
// the archive ("GameData_<version tag>_<counter>.xml") in the data directory,
// opens the newest readable one at start, writes generations forward after
// every change and carries the data into a new file family when the app
// version changes. Main thread only; no lock.
//
// When writes reach the disk (writeTiming): by default every typed write
// saves at once, which is what the start-up migration, tools and tests rely
// on. While the game's frame loop runs, its owner switches to AtFrameEnd:
// writes then only change the document in memory (reads see them at once) and
// mark it changed, and the frame loop's frameEnded() saves them together at a
// frame's end, so the disk only ever holds the record as it stood at the end
// of some frame: a spin press's values are all there or none. The save comes
// at the end of the first frame that changes nothing more (one frame after a
// press), or, while changes go on frame after frame, once they have waited
// frameSaveSpacing: a settlement and the count-up of its win that follows
// become one save, not sixty. commit() saves at once (background, purchase,
// scene change, quit). A save that fails keeps the changes pending; the next
// frame end tries again.
//
// Settings: the application object passes its application id (the archive
// password), the platform's app version and the app-private data directory
// through configure() before anything touches the record, e.g. in its
// constructor:
//     GameDataMananger::configure({APPID, currentAppVersionFromPlatform(),
//                                  eng::FileUtils::instance().getWritablePath()});
// Without that call the build's TOVRANA_APP_ID and TOVRANA_APP_VERSION
// (TVRBuildSettings) and the engine's writable path are used.
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "store/GameDataOperate.h"

struct GameDataSettings {
    // The build's TOVRANA_APP_ID; also the archive password.
    static std::string defaultAppId();
    // The build's TOVRANA_APP_VERSION.
    static std::string defaultAppVersion();

    std::string appId = defaultAppId();
    // The platform's version text (the build's when the platform has none).
    std::string appVersion = defaultAppVersion();
    // Empty: eng::FileUtils::instance().getWritablePath().
    std::string dataDir;
    // Sync each archive write to the disk before going on: its data before
    // the rename, the folder after it (see DataFileWriter.h), so a power cut
    // never leaves an empty or stale generation behind a save that finished.
    // Tools that write many records may turn it off.
    bool durableWrites = true;
    // AtFrameEnd: the longest time in seconds changes wait for their save
    // while every frame brings more. Longer than a win's count-up (one
    // second), so the count-up and its settlement go in one save.
    double frameSaveSpacing = 1.5;
};

class GameDataMananger : public eng::Ref {
public:
    enum class WriteTiming {
        // Every typed write saves before it returns.
        AtOnce,
        // Typed writes mark the record changed; frameEnded() and commit() save.
        AtFrameEnd,
    };
    // File names of generations 0 (newest) to 3.
    struct _datafile {
        std::string names[4];
    };

    // Built, and the data file opened, on the first call; lives until the
    // process ends (or resetForTesting).
    static GameDataMananger* sharedGameDataMananger();
    // Settings for the instance built next; the running one keeps its own.
    static void configure(const GameDataSettings& settings);
    static const GameDataSettings& settings();
    // The instance when one was built, else null (never builds one).
    static GameDataMananger* existingInstance();
    // Drops the instance (unsaved changes go, as in a killed process) and
    // restores the default settings and AtOnce, so the next
    // sharedGameDataMananger() starts from the files alone. Tests only.
    static void resetForTesting();

    // Process-wide; AtOnce until the frame loop's owner says otherwise.
    // Switching to AtOnce first saves what is pending.
    static void setWriteTiming(WriteTiming timing);
    static WriteTiming writeTiming();
    // Saves what changed since the last save, now: one pass of the generation
    // rotation. True when nothing is left to save (also when nothing was).
    bool commit();
    // The frame loop's end-of-frame call, with the frame's length in seconds:
    // saves what is pending when this frame changed nothing more, or the
    // changes have waited GameDataSettings::frameSaveSpacing. After a failed
    // save it tries at every frame end until one works.
    void frameEnded(double dt);
    // Something was written and is not on disk yet.
    bool hasPendingChanges() const { return pending_; }
    // Saves started so far (each one pass of the rotation; tests, benchmarks).
    uint64_t saveCount() const { return saveCount_; }

    // Reads, forwarded to the document.
    bool getBoolForKey(const char* key, bool def) const { return document_->getBoolForKey(key, def); }
    int getIntegerForKey(const char* key, int def) const { return document_->getIntegerForKey(key, def); }
    int64_t getInt64ForKey(const char* key, int64_t def) const { return document_->getInt64ForKey(key, def); }
    float getFloatForKey(const char* key, float def) const { return document_->getFloatForKey(key, def); }
    double getDoubleForKey(const char* key, double def) const { return document_->getDoubleForKey(key, def); }
    std::string getStringForKey(const char* key, const std::string& def) const {
        return document_->getStringForKey(key, def);
    }
    // Writes, forwarded to the document; AtOnce: each followed by a save.
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setInt64ForKey(const char* key, int64_t value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    // The app version as a file-name tag: "." -> "_", padded to three parts
    // ("1.0" -> "1_0_0", "2" -> "2_0_0", "" -> "_0_0").
    std::string getCurAppVersion() const;
    // "GameData_1_1_0_4.xml" -> version "1_1_0", counter "4". Missing parts are empty.
    static void splitStringWithStr(const std::string& name, std::string& version, std::string& counter);
    // -1, 0 or 1, comparing "_"-separated parts as integers.
    static int compareFileVersion(const std::string& a, const std::string& b);
    // -1, 0 or 1: version first, then counter, both as numbers.
    static int compareFileName(const std::string& a, const std::string& b);
    // Appends to the found names every name containing "GameData" under dir
    // (subdirectories too; hidden entries skipped).
    void findAllFiles(const std::string& dir);
    static bool isDirectory(const std::string& path);
    // Something that is not a regular file (a folder, a link, a device) is at path.
    static bool isNonFile(const std::string& path);
    // A regular file is at path.
    static bool isFileExist(const std::string& path);
    // Chooses the four generations from the files in dir (copying the data
    // into the current version's family when it is newer) and deletes the
    // files beyond the fourth.
    void createDataFile(_datafile& generations, const std::string& dir);
    // Opens the newest generation that loads, setting aside each one that
    // does not; false when none did (the document is then a fresh default one).
    // A generation that is there but cannot be opened at all (EACCES, EIO) is
    // no damaged one: it stays where it is, is never written over nor deleted
    // this session, and the saves go to a new newest name in front of it.
    // When every generation there is of that kind the record plays in memory
    // and nothing is written (memoryOnly()) until a later launch opens one.
    bool openDataFile();
    // No generation could be opened: nothing is saved this session.
    bool memoryOnly() const { return memoryOnly_; }
    // Writes the generations forward after a change; true when every archive
    // write of the pass worked.
    bool saveDataFile();

    // A generation that cannot be loaded, or something that is no file under
    // a generation's name, is renamed to this prefix + its name (hidden, so
    // never taken for a data file again).
    static constexpr const char* kSetAsidePrefix = ".unreadable~";

    // Introspection.
    const std::string& currentName() const { return currentName_; }
    const _datafile& generations() const { return generations_; }
    const std::string& dataDirectory() const { return dataDirectory_; }
    std::string pathOf(const std::string& name) const { return dataDirectory_ + "/" + name; }
    GameDataOperate* document() const { return document_.get(); }

private:
    explicit GameDataMananger(const GameDataSettings& settings);

    eng::RefPtr<GameDataOperate> document_;
    std::string currentName_;
    std::vector<std::string> foundNames_;
    _datafile generations_;
    std::string dataDirectory_;
    std::string password_;
    std::string appVersion_;
    bool durableWrites_ = false;
    double frameSaveSpacing_ = 0;
    bool pending_ = false;
    bool saveFailing_ = false;
    // Seconds of frames the pending changes have waited.
    double pendingFor_ = 0;
    // The document's revision at the last frame end: tells a frame that
    // changed something from one that did not.
    uint64_t revisionAtFrameEnd_ = 0;
    uint64_t saveCount_ = 0;
    // Generations that would not open: never written, never deleted.
    std::set<std::string> held_;
    bool memoryOnly_ = false;
    // Kinds (errno) of failed deletes logged since the last delete that worked.
    std::set<int> reportedDeleteFaults_;

    std::string nameFor(const std::string& version, int counter) const;
    void removeFile(const std::string& name);
    void setAside(const std::string& name);
    bool writeTo(const std::string& name);
    // Writes value under key with one of the document's setters, then saves
    // or marks the record changed as the write timing says.
    template <class Setter, class Value>
    void write(Setter set, const char* key, const Value& value);
    void copyAcrossVersions(const std::string& newName);
    void writeAroundHeld();
    bool ensureDataDirectory();
};
