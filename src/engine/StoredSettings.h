#pragma once
// The engine's stored-settings service: a small typed key/value store kept in
// one XML file, "StoredSettings.xml", in the writable directory
// (FileUtils::getWritablePath()). Older versions of the game kept the player's
// state here; today only the legacy migration reads it, tests its presence and
// deletes it.
//
// File format (ours, read and written with tinyxml2):
//   <?xml version="1.0" encoding="UTF-8"?>
//   <StoredSettings version="1">
//       <value key="level_current">4</value>
//       <value key="name" encoding="hex">0a41</value>   (text XML cannot hold)
//   </StoredSettings>
// Every value is kept as text; the typed getters convert on reading (integers
// as decimal text, booleans as "true"/"false", reals with full precision).
//
// Every set is written to the file at once (atomically: the old file or the
// new one, never a mix). A file that cannot be parsed logs one line and reads
// as empty; it is left as it is until the next set, which first moves it aside
// to "StoredSettings.xml.damaged" so nothing is lost.
//
// Main thread only.
#include <cstdint>
#include <map>
#include <string>

namespace eng {

class StoredSettings {
public:
    static constexpr const char* kFileName = "StoredSettings.xml";

    // The process-wide service on the current writable directory. When the
    // writable directory changes, the service follows it.
    static StoredSettings& instance();

    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    double getDouble(const std::string& key, double defaultValue = 0.0);
    float getFloat(const std::string& key, float defaultValue = 0.0f) {
        return static_cast<float>(getDouble(key, defaultValue));
    }
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    // True when the key holds a value of any kind.
    bool hasKey(const std::string& key);

    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setFloat(const std::string& key, float value) { setDouble(key, value); }
    void setString(const std::string& key, const std::string& value);
    void remove(const std::string& key);

    // Writes the values if the last write failed; true when the file holds
    // every value set so far.
    bool flush();

    // The backing file: its full path, whether it exists, and its deletion
    // (which also forgets every value). deleteBackingFile is true when the file
    // is gone afterwards.
    std::string backingFilePath() const;
    bool backingFileExists() const;
    bool deleteBackingFile();

private:
    struct FileStamp {
        bool exists = false;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        bool operator==(const FileStamp& o) const {
            return exists == o.exists && size == o.size && mtimeNs == o.mtimeNs;
        }
    };

    // Reloads when the writable directory moved or the file changed on disk.
    void sync();
    void load(const std::string& path);
    void set(const std::string& key, std::string text);
    bool write();
    static FileStamp stampOf(const std::string& path);

    std::string loadedPath_;
    FileStamp loadedStamp_;
    bool loaded_ = false;
    bool damaged_ = false;  // the file on disk could not be parsed
    bool dirty_ = false;    // values not yet on disk
    std::map<std::string, std::string> values_;
};

}  // namespace eng
