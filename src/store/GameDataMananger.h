#pragma once
// The one owner of the player's data file. It keeps up to four generations of
// the archive ("GameData_<version tag>_<counter>.xml") in the data directory,
// opens the newest readable one at start, writes generations forward after
// every change and carries the data into a new file family when the app
// version changes. Every typed write saves at once. Main thread only; no lock.
//
// Settings: the application object passes its application id (the archive
// password), the platform's app version and the app-private data directory
// through configure() before anything touches the record, e.g. in its
// constructor:
//     GameDataMananger::configure({APPID, currentAppVersionFromPlatform(),
//                                  eng::FileUtils::instance().getWritablePath()});
// Without that call the build's TOVRANA_APP_ID, version "1.0" (or the build's
// TOVRANA_APP_VERSION) and the engine's writable path are used.
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "store/GameDataOperate.h"

struct GameDataSettings {
    // The build's TOVRANA_APP_ID; also the archive password.
    static std::string defaultAppId();
    // The build's TOVRANA_APP_VERSION, else "1.0".
    static std::string defaultAppVersion();

    std::string appId = defaultAppId();
    // The platform's version text ("1.0" when the platform has none).
    std::string appVersion = defaultAppVersion();
    // Empty: eng::FileUtils::instance().getWritablePath().
    std::string dataDir;
    // Sync each archive write to the disk before going on (see DataFileWriter.h).
    bool durableWrites = false;
};

class GameDataMananger : public eng::Ref {
public:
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
    // Drops the instance and restores the default settings, so the next
    // sharedGameDataMananger() starts from the files alone. Tests only.
    static void resetForTesting();

    // Reads, forwarded to the document.
    bool getBoolForKey(const char* key, bool def) const { return document_->getBoolForKey(key, def); }
    int getIntegerForKey(const char* key, int def) const { return document_->getIntegerForKey(key, def); }
    float getFloatForKey(const char* key, float def) const { return document_->getFloatForKey(key, def); }
    double getDoubleForKey(const char* key, double def) const { return document_->getDoubleForKey(key, def); }
    std::string getStringForKey(const char* key, const std::string& def) const {
        return document_->getStringForKey(key, def);
    }
    // Writes, forwarded to the document, each followed by saveDataFile().
    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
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
    // A regular file is at path.
    static bool isFileExist(const std::string& path);
    // Chooses the four generations from the files in dir (copying the data
    // into the current version's family when it is newer) and deletes the
    // files beyond the fourth.
    void createDataFile(_datafile& generations, const std::string& dir);
    // Opens the newest generation that loads, setting aside each one that
    // does not; false when none did (the document is then a fresh default one).
    bool openDataFile();
    // Writes the generations forward after a change.
    void saveDataFile();

    // A generation that cannot be loaded is renamed to this prefix + its name
    // (hidden, so never taken for a data file again).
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

    std::string nameFor(const std::string& version, int counter) const;
    void removeFile(const std::string& name);
    void setAside(const std::string& name);
    void writeTo(const std::string& name);
    void copyAcrossVersions(const std::string& newName);
};
