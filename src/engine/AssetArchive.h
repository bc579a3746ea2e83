#pragma once
// A zip archive read as a folder of packaged assets (an APK holds its assets
// this way). Entries are named by their path inside the archive. Reading is
// safe from any thread: one archive handle, taken in turn.
#include <memory>
#include <mutex>
#include <string>

struct zip;

namespace eng {

class AssetArchive {
public:
    // The archive at path, or null with a reason (not a zip, unreadable).
    static std::unique_ptr<AssetArchive> open(const std::string& path, std::string* error);
    ~AssetArchive();
    AssetArchive(const AssetArchive&) = delete;
    AssetArchive& operator=(const AssetArchive&) = delete;

    const std::string& path() const { return path_; }
    // A file entry of that name (no folder entries).
    bool has(const std::string& entry) const;
    // The entry's bytes into out. False (out untouched, a reason given) when
    // it is missing, declares more than maxBytes, or its data does not match
    // what the archive's directory says (more or fewer bytes, a bad checksum).
    bool read(const std::string& entry, std::string& out, size_t maxBytes, std::string* error) const;

private:
    AssetArchive(std::string path, zip* handle) : path_(std::move(path)), zip_(handle) {}
    std::string path_;
    zip* zip_;
    mutable std::mutex mutex_;
};

}  // namespace eng
