#pragma once
// File locations: the writable directory (where the player record lives) and
// the search paths of the packaged assets. Main thread, except the plain
// helpers at the bottom, which touch no shared state.
#include <string>
#include <vector>

namespace eng {

class FileUtils {
public:
    static FileUtils& instance();

    // The writable directory, always ending in "/". Defaults to
    // $XDG_DATA_HOME/tovrana/, else ~/.local/share/tovrana/; created on first use.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

    // Packaged assets are looked up in these folders, first match wins.
    void setSearchPaths(const std::vector<std::string>& dirs);
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // An absolute path stays as it is; a relative name becomes the first search
    // path holding it, or stays as given when none does.
    std::string fullPathForFilename(const std::string& name) const;

    // Back to the defaults (tests).
    void reset();

    // Plain helpers.
    static bool isFileExist(const std::string& path);  // a regular file
    static bool isDirectoryExist(const std::string& path);
    static bool createDirectories(const std::string& path);
    // Whole-file read; false (and out untouched) when the file can't be read
    // or is larger than maxBytes.
    static bool readFile(const std::string& path, std::string& out, size_t maxBytes = 64u << 20);
    static bool writeFile(const std::string& path, const std::string& data);
    // Writes a sibling temporary file, syncs it and renames it over path, so a
    // crash or a full disk leaves either the old file or the new one, never half
    // of each. False (old file untouched) on any failure.
    static bool writeFileAtomic(const std::string& path, const std::string& data);
    // Removes a file; true when it is gone afterwards (also when it never was).
    static bool removeFile(const std::string& path);

private:
    std::string writablePath_;
    std::vector<std::string> searchPaths_;
};

}  // namespace eng
