#pragma once
// Thin wrapper over libzip for the data archives: one archive written or read
// at a time. Writing builds the whole archive in memory and then puts it on
// disk in one step (see DataFileWriter.h), so a reader never meets half an
// archive. Main thread only.
#include <zip.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Ref.h"

class zipUtility : public eng::Ref {
public:
    // Largest entry a reader accepts (its declared uncompressed size); the
    // player record is a few kilobytes.
    static constexpr size_t kMaxEntrySize = 1u << 20;
    // Largest archive file a reader loads.
    static constexpr size_t kMaxArchiveSize = 2u << 20;

    zipUtility() = default;
    ~zipUtility() override;

    // --- writing ---
    // Starts a new archive for path; an empty path builds it in memory only
    // (archiveBytes() after closeZipFile). An empty password means no encryption.
    bool createZipFile(const std::string& path, const std::string& password);
    // Adds one entry: deflate level 9, traditional PKWARE encryption when a
    // password was given, the local time of now, no extra attributes. The data
    // are copied.
    bool addFileToZipWithMemory(const char* data, size_t length, const std::string& entryName);
    // Adds a file from disk under entryName.
    bool addFileToZip(const std::string& path, const std::string& entryName);
    // Finishes the archive and writes it to the path given to createZipFile,
    // replacing any file there whole. False when the archive could not be
    // finished or written; the file at the path is then unchanged.
    bool closeZipFile();
    // The bytes of the archive the last successful closeZipFile produced.
    const std::string& archiveBytes() const { return archive_; }

    // --- reading ---
    // Opens the archive at path; logs "%ld entries in the zip file" on success.
    bool unzipOpenFile(const std::string& path, const std::string& password);
    // The same for archive bytes already in memory (copied).
    bool unzipOpenMemory(const char* data, size_t length, const std::string& password);
    // Reads the entries in order; data holds the last one read. False (with a
    // log line) when there is no entry, or one cannot be opened or read.
    bool unzipFileToMemory(std::string& data);
    // Extracts every entry into the directory of path; existing files are
    // replaced only when overwrite is set. Entry names that would leave that
    // directory are refused.
    bool unzipFile(const std::string& path, bool overwrite);
    bool unzipCloseFile();

    // Reads a whole archive file, refusing what is no regular file or is
    // larger than kMaxArchiveSize (one log line each). The open never blocks
    // (a FIFO under the name is refused, not waited on). ioError (when given)
    // gets the errno of an open or read that failed (ENOENT: no file), and
    // that failure is then the caller's to log; 0 when the file was read or
    // refused for what it is.
    static bool readArchiveFile(const std::string& path, std::string& bytes, int* ioError = nullptr);

private:
    std::string password_;
    zip_t* writer_ = nullptr;
    zip_t* reader_ = nullptr;

    zip_source_t* writerBuffer_ = nullptr;
    std::string writerPath_;
    std::vector<std::string> pending_;  // entry data, alive until the archive is closed
    std::string archive_;
    std::string readerBytes_;

    void discardWriter();
    bool readEntry(zip_uint64_t index, std::string& data);
};
