#include "store/DataFileWriter.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "store/DataFileSystem.h"

namespace {

// The temporary must share the target's directory, as rename() cannot cross file systems. "a.xml"
// gives ".", "/a.xml" gives "/", "/d/a.xml" gives "/d".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Goes on after short writes; a write that makes no progress is a failure
// (EIO), never a reason to spin.
bool writeAll(DataFileSystem& fs, int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = fs.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string temporaryNamePrefix(const std::string& fileName) {
    return ".~" + fileName + ".";
}

bool replaceFileAtomically(const std::string& path, const std::string& bytes, bool durable, int* error) {
    const std::string dir = directoryOf(path);
    std::string templ = dir + "/" + temporaryNamePrefix(fileNameOf(path)) + "XXXXXX";
    std::vector<char> name(templ.begin(), templ.end());
    name.push_back('\0');
    DataFileSystem& fs = DataFileSystem::current();
    int fd = fs.makeTemporary(name.data());
    if (fd < 0) {
        if (error) *error = errno;
        return false;
    }
    // mkstemp makes the file 0600; a data file is as readable as any other file we write.
    ::fchmod(fd, 0644);
    int failure = 0;
    auto failed = [&failure] { failure = errno != 0 ? errno : EIO; };
    if (!writeAll(fs, fd, bytes) || (durable && fs.syncData(fd) != 0)) failed();
    if (fs.close(fd) != 0 && !failure) failed();
    if (!failure && fs.rename(name.data(), path.c_str()) != 0) failed();
    if (failure) {
        ::unlink(name.data());
        if (error) *error = failure;
        return false;
    }
    // The rename is in the folder's own data: without this sync a power cut
    // can still bring back the old file after the new one's bytes reached the
    // disk. The new file is in place by now whatever the sync says, so its
    // failure is no failed write (the next save syncs the folder again).
    if (durable) fs.syncDirectory(dir.c_str());
    return true;
}

int removeStaleTemporaries(const std::string& dir, const std::string& namePrefix) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    const std::string hidden = temporaryNamePrefix(namePrefix);
    // temporaryNamePrefix appends a "."; match on the part before it.
    const std::string match = hidden.substr(0, hidden.size() - 1);
    // Names are collected first and deleted after the directory is closed, so the listing does not
    // change while it is read.
    std::vector<std::string> doomed;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n.compare(0, match.size(), match) == 0) doomed.push_back(dir + "/" + n);
    }
    ::closedir(d);
    int removed = 0;
    for (const auto& p : doomed) {
        struct stat st;
        // Directories and symbolic links that happen to match stay where they are.
        if (::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(p.c_str()) == 0) ++removed;
    }
    return removed;
}
