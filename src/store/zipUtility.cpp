/*
 * Builds zip archives in memory with libzip and reads them back. Writing runs from createZipFile
 * through the add methods to closeZipFile, which leaves the finished bytes in archive_ and, when a
 * path was given, in a file. Reading runs from one of the unzipOpen methods through
 * unzipFileToMemory or unzipFile to unzipCloseFile. Both directions share password_, which closing
 * either one clears, as does opening a reader, so finish one before starting the other. libzip is
 * given pointers into pending_ and readerBytes_, which must outlive the archives that use them.
 */
#include "store/zipUtility.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "store/DataFileSystem.h"
#include "store/DataFileWriter.h"

namespace {

// ioError (when given) gets the errno of an open or read that failed (no
// such file included: ENOENT), which is then not logged; 0 for anything else.
bool readBounded(const std::string& path, std::string& out, size_t limit, int* ioError = nullptr) {
    // After a failure out may be untouched or hold part of the file, so it is to be used only on
    // true.
    if (ioError) *ioError = 0;
    DataFileSystem& fs = DataFileSystem::current();
    int fd = fs.openForReading(path.c_str());
    if (fd < 0) {
        const int error = errno;
        // A caller that takes the error says what it means.
        if (ioError) {
            *ioError = error;
        } else {
            eng::log("STORE: cannot open %s: %s", path.c_str(), std::strerror(error));
        }
        return false;
    }
    // fstat asks about the open descriptor, not the path, so the type and size checked are those
    // of the very file read below, even if the path is replaced meanwhile.
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0;
    if (ok && !S_ISREG(st.st_mode)) {
        eng::log("STORE: %s is not a regular file", path.c_str());
        ok = false;
    } else if (ok && static_cast<unsigned long long>(st.st_size) > limit) {
        eng::log("STORE: %s is %lld bytes, more than the %zu a data archive may have", path.c_str(),
                 static_cast<long long>(st.st_size), limit);
        ok = false;
    }
    if (ok) {
        out.clear();
        char buf[16384];
        for (;;) {
            ssize_t n = fs.read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                if (ioError) {
                    *ioError = errno;
                } else {
                    eng::log("STORE: cannot read %s: %s", path.c_str(), std::strerror(errno));
                }
                ok = false;
                break;
            }
            if (n == 0) break;
            out.append(buf, static_cast<size_t>(n));
            // Checked again because the file may grow after fstat. Exactly limit bytes are
            // accepted, one more is refused.
            if (out.size() > limit) {
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    return ok;
}

// An entry name that stays inside the extraction directory: no absolute path,
// no "..", no subdirectory.
bool isPlainEntryName(const char* name) {
    // A null, empty or slash-bearing name is refused: a/b and .. fail, while ..x passes.
    if (!name || !*name) return false;
    if (std::strchr(name, '/') || std::strchr(name, '\\')) return false;
    return std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

}  // namespace

zipUtility::~zipUtility() {
    discardWriter();
    unzipCloseFile();
}

// The writer goes first, because its sources point into pending_. The buffer is freed separately:
// it either has the extra reference from zip_source_keep or was not taken over when opening
// failed. With nothing open this changes nothing.
void zipUtility::discardWriter() {
    if (writer_) zip_discard(writer_);
    writer_ = nullptr;
    if (writerBuffer_) zip_source_free(writerBuffer_);
    writerBuffer_ = nullptr;
    pending_.clear();
}

// Ends any archive in progress, unsaved. An empty password leaves password_ as it is instead of
// clearing it.
bool zipUtility::createZipFile(const std::string& path, const std::string& password) {
    discardWriter();
    if (!password.empty()) password_ = password;
    writerPath_ = path;
    zip_error_t error;
    zip_error_init(&error);
    writerBuffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (writerBuffer_) {
        writer_ = zip_open_from_source(writerBuffer_, ZIP_TRUNCATE, &error);
        // Keep the buffer past zip_close so its bytes can be taken out.
        if (writer_) zip_source_keep(writerBuffer_);
    }
    if (!writer_) {
        eng::log("STORE: cannot start an archive: %s", zip_error_strerror(&error));
        zip_error_fini(&error);
        discardWriter();
        return false;
    }
    zip_error_fini(&error);
    return true;
}

bool zipUtility::addFileToZipWithMemory(const char* data, size_t length, const std::string& entryName) {
    if (!writer_) return false;
    // libzip reads entry data only in zip_close, so the bytes are copied and kept until then.
    // pending_ must not move its elements as it grows: a short string may hold its characters
    // inside itself, and the pointer given to libzip would go stale. Null data gives an empty
    // entry whatever the length.
    pending_.emplace_back(data ? std::string(data, length) : std::string());
    const std::string& copy = pending_.back();
    zip_source_t* src = zip_source_buffer(writer_, copy.data(), copy.size(), 0);
    if (!src) return false;
    // On success the archive owns src; on failure it is still ours to free. An entry of the same
    // name is replaced.
    zip_int64_t index = zip_file_add(writer_, entryName.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(src);
        return false;
    }
    auto i = static_cast<zip_uint64_t>(index);
    // From here on, false leaves the entry in the archive with just the settings made so far, so
    // the caller should give the whole archive up.
    if (zip_set_file_compression(writer_, i, ZIP_CM_DEFLATE, 9) != 0) return false;
    if (zip_file_set_mtime(writer_, i, std::time(nullptr), 0) != 0) return false;
    if (zip_file_set_external_attributes(writer_, i, 0, ZIP_OPSYS_DOS, 0) != 0) return false;
    if (!password_.empty() &&
        zip_file_set_encryption(writer_, i, ZIP_EM_TRAD_PKWARE, password_.c_str()) != 0) {
        return false;
    }
    return true;
}

// The limit is the one readEntry applies, so a file accepted here is not too large to be read
// back.
bool zipUtility::addFileToZip(const std::string& path, const std::string& entryName) {
    std::string data;
    if (!readBounded(path, data, kMaxEntrySize)) return false;
    return addFileToZipWithMemory(data.data(), data.size(), entryName);
}

// Ends the writer whether or not it succeeds, and replaces archive_ only once the complete bytes
// are in hand. When the file cannot be written the result is false, although archive_ already
// holds the new bytes.
bool zipUtility::closeZipFile() {
    password_.clear();
    if (!writer_) return false;
    bool ok = zip_close(writer_) == 0;
    if (!ok) {
        eng::log("STORE: cannot finish the archive: %s", zip_strerror(writer_));
        zip_discard(writer_);
    }
    writer_ = nullptr;
    pending_.clear();

    std::string bytes;
    if (ok) {
        zip_stat_t st;
        ok = zip_source_stat(writerBuffer_, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
             zip_source_open(writerBuffer_) == 0;
        if (ok) {
            bytes.resize(static_cast<size_t>(st.size));
            zip_int64_t n = zip_source_read(writerBuffer_, bytes.data(), bytes.size());
            ok = n == static_cast<zip_int64_t>(bytes.size());
            zip_source_close(writerBuffer_);
        }
    }
    zip_source_free(writerBuffer_);
    writerBuffer_ = nullptr;
    if (!ok) return false;
    archive_ = std::move(bytes);
    if (writerPath_.empty()) return true;
    return replaceFileAtomically(writerPath_, archive_);
}

bool zipUtility::readArchiveFile(const std::string& path, std::string& bytes, int* ioError) {
    return readBounded(path, bytes, kMaxArchiveSize, ioError);
}

// A failed read closes the earlier archive too, so its entries cannot be taken for the new file's.
// The local bytes may go out of scope because unzipOpenMemory copies them.
bool zipUtility::unzipOpenFile(const std::string& path, const std::string& password) {
    std::string bytes;
    if (!readArchiveFile(path, bytes)) {
        unzipCloseFile();
        return false;
    }
    return unzipOpenMemory(bytes.data(), bytes.size(), password);
}

bool zipUtility::unzipOpenMemory(const char* data, size_t length, const std::string& password) {
    unzipCloseFile();
    if (!password.empty()) password_ = password;
    // libzip reads from this copy without owning it, so it must stay unchanged until zip_close.
    readerBytes_.assign(data ? data : "", data ? length : 0);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(readerBytes_.data(), readerBytes_.size(), 0, &error);
    if (src) {
        reader_ = zip_open_from_source(src, ZIP_RDONLY, &error);
        if (!reader_) zip_source_free(src);
    }
    if (!reader_) {
        eng::log("STORE: not a readable zip archive: %s", zip_error_strerror(&error));
        zip_error_fini(&error);
        readerBytes_.clear();
        return false;
    }
    zip_error_fini(&error);
    eng::log("%ld entries in the zip file", static_cast<long>(zip_get_num_entries(reader_, 0)));
    return true;
}

bool zipUtility::readEntry(zip_uint64_t index, std::string& data) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(reader_, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        eng::log("Error occurs while getting file info");
        return false;
    }
    // Checked before the buffer is allocated, so a huge declared size costs no memory.
    if (st.size > kMaxEntrySize) {
        eng::log("STORE: entry declares %llu bytes, more than the %zu allowed",
                 static_cast<unsigned long long>(st.size), kMaxEntrySize);
        return false;
    }
    // Refuse what libzip cannot decode before it tries (its failure paths for
    // such entries are not all tidy).
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
        eng::log("STORE: entry uses compression method %u, which cannot be read",
                 static_cast<unsigned>(st.comp_method));
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
        eng::log("STORE: entry uses encryption method %u, which cannot be read",
                 static_cast<unsigned>(st.encryption_method));
        return false;
    }
    zip_file_t* file =
        zip_fopen_index_encrypted(reader_, index, 0, password_.empty() ? nullptr : password_.c_str());
    if (!file) {
        eng::log("error unzip fail file");
        return false;
    }
    // Read one byte past the declared size: an entry longer than it says is
    // refused, and reading to the end makes libzip check the CRC.
    std::string buffer(static_cast<size_t>(st.size) + 1, '\0');
    // For a declared size of 100 the buffer has 101 bytes. 100 bytes followed by a read of 0 pass,
    // 101 fill the buffer and fail, and 60 fail the comparison after the loop.
    size_t got = 0;
    bool ok = true;
    for (;;) {
        zip_int64_t n = zip_fread(file, buffer.data() + got, buffer.size() - got);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
        if (got == buffer.size()) {
            ok = false;
            break;
        }
    }
    if (ok && got != st.size) ok = false;
    zip_fclose(file);
    if (!ok) {
        eng::log("Failed to reading zip file");
        return false;
    }
    buffer.resize(got);
    data = std::move(buffer);
    return true;
}

// Every entry has to be readable, and each replaces the one before, so with three entries data
// ends up with the third. If the second fails, data already holds the first, so use it only on
// true.
bool zipUtility::unzipFileToMemory(std::string& data) {
    if (!reader_) return false;
    zip_int64_t count = zip_get_num_entries(reader_, 0);
    if (count <= 0) {
        eng::log("error uncompress zip file");
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        std::string entry;
        if (!readEntry(static_cast<zip_uint64_t>(i), entry)) return false;
        data = std::move(entry);
    }
    return true;
}

bool zipUtility::unzipFile(const std::string& path, bool overwrite) {
    if (!reader_) return false;
    // Only the directory part of path counts: /a/b/c.zip extracts into /a/b, and c.zip into the
    // current directory.
    size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    zip_int64_t count = zip_get_num_entries(reader_, 0);
    if (count <= 0) {
        eng::log("error uncompress zip file");
        return false;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(reader_, static_cast<zip_uint64_t>(i), 0);
        if (!isPlainEntryName(name)) {
            eng::log("STORE: entry name %s refused", name ? name : "(none)");
            return false;
        }
        std::string entry;
        if (!readEntry(static_cast<zip_uint64_t>(i), entry)) return false;
        const std::string target = dir + "/" + name;
        // The entry has been read by now, so a damaged one fails the call even when its file
        // exists and would be skipped. Files written before a failure stay in place.
        if (!overwrite && eng::FileUtils::isFileExist(target)) continue;
        if (!replaceFileAtomically(target, entry)) {
            eng::log("STORE: cannot write %s", target.c_str());
            return false;
        }
    }
    return true;
}

// False just says that no archive was open; the password is cleared in either case. The bytes are
// released after zip_close, since the reader still points into them until then.
bool zipUtility::unzipCloseFile() {
    password_.clear();
    if (!reader_) return false;
    zip_close(reader_);  // read-only: nothing to write
    reader_ = nullptr;
    readerBytes_.clear();
    return true;
}
