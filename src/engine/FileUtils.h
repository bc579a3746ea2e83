#pragma once
// File locations: the writable directory (where the player record lives) and
// the search paths of the packaged assets. A search path is a folder, or a
// zip archive with an optional folder inside it ("/x/app.apk/assets": the
// first part of the path that is a regular file is the archive); the files in
// an archive are named by the archive's path, "/", their path inside it, and
// isFileExist and readFile read them as they read files on disk. Main thread,
// except the plain helpers at the bottom (safe from any thread).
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

    // Packaged assets are looked up in these folders or archives, first match
    // wins. An archive is opened when it is added; one that is no zip is
    // logged once and holds nothing.
    void setSearchPaths(const std::vector<std::string>& dirs);
    void addSearchPath(const std::string& dir);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // An absolute path stays as it is; a relative name becomes the first search
    // path holding it, or stays as given when none does.
    std::string fullPathForFilename(const std::string& name) const;

    // Back to the defaults, closing every archive (tests).
    void reset();

    // Plain helpers.
    static bool isFileExist(const std::string& path);  // a regular file, or a file in an open archive
    static bool isDirectoryExist(const std::string& path);
    static bool createDirectories(const std::string& path);
    // The leading part of a search path that is a regular file (the archive
    // it reads from), "" when it is a folder or no part of it is a file.
    static std::string archivePartOf(const std::string& dir);
    // Whole-file read (also of a file in an open archive); false (and out
    // untouched, the reason in *error when given) when the file can't be
    // read, is larger than maxBytes or, in an archive, is damaged.
    static bool readFile(const std::string& path, std::string& out, size_t maxBytes = 64u << 20,
                         std::string* error = nullptr);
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
