/*
 * Finds, reads and writes files, treating the entries of zip archives as files below the archive's
 * path. Adding a search path opens the archive it names into a table shared by the whole process;
 * looking up a name then yields a plain path string, and existence checks and reads try the disk
 * first and that table second. An archive must therefore have been added as a search path before
 * its entries can be found. The table has its own mutex, while the search paths and the writable
 * directory are unguarded members.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "engine/AssetArchive.h"
#include "engine/Log.h"

namespace eng {

namespace {

// stat follows symbolic links, so a link to a regular file counts as one.
bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The archives search paths have named, by their path; null for one that
// could not be opened (it holds nothing). Any thread.
struct OpenArchives {
    // Guards the map only. Readers copy the shared_ptr out, so an archive stays usable for them
    // after reset clears the map.
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<AssetArchive>> byPath;
};

OpenArchives& openArchives() {
    static auto* all = new OpenArchives;  // files may be read during static destruction
    return *all;
}

// The open archive a path goes through ("ARCHIVE/ENTRY"), with the entry's
// name; null when it goes through none.
std::shared_ptr<AssetArchive> archiveOf(const std::string& path, std::string* entry) {
    OpenArchives& all = openArchives();
    std::lock_guard<std::mutex> lock(all.mutex);
    for (const auto& a : all.byPath) {
        const std::string& p = a.first;
        // At least one character must follow the slash. With "/x/app.apk" open, "/x/app.apk/a.png"
        // gives the entry "a.png", while "/x/app.apk/" and "/x/app.apk2/a.png" do not match.
        if (path.size() > p.size() + 1 && path[p.size()] == '/' && path.compare(0, p.size(), p) == 0) {
            *entry = path.substr(p.size() + 1);
            // May be null for an archive that failed to open; callers treat that like no match.
            return a.second;
        }
    }
    return nullptr;
}

}  // namespace

std::string FileUtils::archivePartOf(const std::string& dir) {
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "";
    for (size_t i = 1; i <= dir.size(); ++i) {
        // Tries the part before each slash and finally the whole string: "/x/app.apk/assets" tests
        // "/x", then "/x/app.apk", and stops there. Starting at 1 keeps a leading slash from
        // giving an empty prefix.
        if (i < dir.size() && dir[i] != '/') continue;
        std::string prefix = dir.substr(0, i);
        // Nothing below a prefix that stat cannot reach could be reached either.
        if (::stat(prefix.c_str(), &st) != 0) return "";
        if (S_ISREG(st.st_mode)) return prefix;
    }
    return "";
}

namespace {

void openArchive(const std::string& path) {
    OpenArchives& all = openArchives();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        // A null entry counts too, so a failed archive is neither retried nor logged again until
        // reset.
        if (all.byPath.count(path)) return;
    }
    std::string why;
    std::shared_ptr<AssetArchive> archive = AssetArchive::open(path, &why);
    if (!archive) log("FILES: \"%s\" is no zip archive to read assets from (%s)", path.c_str(), why.c_str());
    std::lock_guard<std::mutex> lock(all.mutex);
    // The lock was free while the file was opened; if another thread added the same path
    // meanwhile, emplace keeps that entry.
    all.byPath.emplace(path, std::move(archive));
}

}  // namespace

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

// An empty string stays empty, so an empty search path means the working directory and not the
// root.
static std::string withSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) {
            writablePath_ = withSlash(xdg) + "tovrana/";
        } else if (home && *home) {
            writablePath_ = withSlash(home) + ".local/share/tovrana/";
        } else {
            writablePath_ = "./tovrana-data/";
        }
    }
    // Checked on every call, so a folder deleted during the run is made again. On failure the path
    // is still returned, and writes below it report the error.
    if (!isDirectoryExist(writablePath_) && !createDirectories(writablePath_)) {
        log("FILES: cannot create writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

// Does not create the folder; getWritablePath does. An empty dir brings back the default choice.
void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    // Archives opened for earlier paths stay in the table; only reset drops them.
    searchPaths_.clear();
    for (const auto& d : dirs) addSearchPath(d);
}

void FileUtils::addSearchPath(const std::string& dir) {
    std::string archive = archivePartOf(dir);
    if (!archive.empty()) openArchive(archive);
    // The table's key has no trailing slash but the search path does, so dir + name has the
    // "ARCHIVE/ENTRY" form that archiveOf expects.
    searchPaths_.push_back(withSlash(dir));
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name[0] == '/') return name;
    for (const auto& dir : searchPaths_) {
        std::string p = dir + name;
        if (isFileExist(p)) return p;
    }
    return name;
}

void FileUtils::reset() {
    writablePath_.clear();
    searchPaths_.clear();
    OpenArchives& all = openArchives();
    std::lock_guard<std::mutex> lock(all.mutex);
    all.byPath.clear();
}

bool FileUtils::isFileExist(const std::string& path) {
    if (isRegularFile(path)) return true;
    std::string entry;
    std::shared_ptr<AssetArchive> archive = archiveOf(path, &entry);
    return archive && archive->has(entry);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// p grows by one character at a time and is created at each slash and at the end: "/a/b" makes
// "/a", then "/a/b".
bool FileUtils::createDirectories(const std::string& path) {
    std::string p;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!p.empty() && !isDirectoryExist(p)) {
                // EEXIST is accepted because someone else may create the folder between the check
                // and mkdir. If a plain file has the name, the final check returns false.
                if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return false;
            }
        }
        if (i < path.size()) p += path[i];
    }
    return isDirectoryExist(path);
}

bool FileUtils::readFile(const std::string& path, std::string& out, size_t maxBytes, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!isRegularFile(path)) {
        std::string entry;
        std::shared_ptr<AssetArchive> archive = archiveOf(path, &entry);
        if (!archive) return fail("no such file");
        std::string why;
        if (archive->read(entry, out, maxBytes, &why)) return true;
        return fail(archive->path() + ": entry \"" + entry + "\": " + why);
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    std::string data;
    char buf[16384];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so a file of exactly maxBytes passes and data never grows
        // beyond the limit.
        if (data.size() + n > maxBytes) {
            ok = false;
            break;
        }
        data.append(buf, n);
    }
    // Saved before ferror can also clear ok, so that the two failures get different messages.
    bool tooLarge = !ok;
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    if (!ok) return fail(tooLarge ? "larger than " + std::to_string(maxBytes) + " bytes" : "read error");
    out.swap(data);
    return true;
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose flushes buffered data, so a full disk may show only here. It stands first in the
    // condition so that the file is closed even after a failed write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& data) {
    // A sibling name keeps the file on the same file system, which rename needs. mkstemp replaces
    // the X characters in place.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        // write may take only part of the data; done marks where the next round goes on.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            done += static_cast<size_t>(n);
    }
    // mkstemp makes the file 0600; settings files are ordinary user files.
    ok = ok && ::fchmod(fd, 0644) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // Reached only when every byte was written, synced and closed, so path never names a partial
    // file.
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

}  // namespace eng
