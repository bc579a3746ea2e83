/*
 * Settles where the program may write, turns asset names into paths by trying the search folders
 * in order, and wraps stdio and POSIX calls for whole-file work. Stored folders end in a slash
 * unless they are empty, so a folder and a name can be joined by plain concatenation. The writable
 * path is worked out on first request and kept in the instance until it is set anew or reset. The
 * static helpers report failure through their result and log nothing.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"

namespace eng {

FileUtils& FileUtils::instance() {
    static FileUtils f;
    return f;
}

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
    // Tested on every call, so a folder deleted while the program runs is made again. On failure
    // the path is still returned.
    if (!isDirectoryExist(writablePath_) && !createDirectories(writablePath_)) {
        log("FILES: cannot create writable directory %s", writablePath_.c_str());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // An empty dir brings the default back, since getWritablePath() takes an empty path as not yet
    // chosen.
    writablePath_ = withSlash(dir);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_.clear();
    for (const auto& d : dirs) addSearchPath(d);
}

void FileUtils::addSearchPath(const std::string& dir) {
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
}

bool FileUtils::isFileExist(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::createDirectories(const std::string& path) {
    std::string p;
    for (size_t i = 0; i <= path.size(); ++i) {
        // A folder is made at each slash and once more at the end: "a/b" makes "a", then "a/b".
        // For a leading slash p is still empty, so nothing is made.
        if (i == path.size() || path[i] == '/') {
            if (!p.empty() && !isDirectoryExist(p)) {
                if (::mkdir(p.c_str(), 0755) != 0 && errno != EEXIST) return false;
            }
        }
        if (i < path.size()) p += path[i];
    }
    return isDirectoryExist(path);
}

bool FileUtils::readFile(const std::string& path, std::string& out, size_t maxBytes) {
    if (!isFileExist(path)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string data;
    char buf[16384];
    size_t n;
    bool ok = true;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // Tested before appending, so a file of exactly maxBytes passes and one byte more fails.
        if (data.size() + n > maxBytes) {
            ok = false;
            break;
        }
        data.append(buf, n);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(f)) ok = false;
    std::fclose(f);
    if (ok) out.swap(data);
    return ok;
}

bool FileUtils::writeFile(const std::string& path, const std::string& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Closing flushes the buffered bytes, so a full disk may show only here. fclose stands first
    // in the expression so that it runs even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& data) {
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < data.size()) {
        // A write may take fewer bytes than asked; done moves on by what was taken and the loop
        // offers the rest.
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
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

bool FileUtils::removeFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    return errno == ENOENT;
}

}  // namespace eng
