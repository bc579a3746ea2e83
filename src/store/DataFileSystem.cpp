#include "store/DataFileSystem.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

DataFileSystem* g_inUse = nullptr;

}  // namespace

int DataFileSystem::makeTemporary(char* pathTemplate) {
    return ::mkstemp(pathTemplate);
}

ssize_t DataFileSystem::write(int fd, const void* data, size_t size) {
    // The leading :: is needed: a plain write would find this method again and recurse without
    // end.
    return ::write(fd, data, size);
}

int DataFileSystem::syncData(int fd) {
    return ::fdatasync(fd);
}

int DataFileSystem::close(int fd) {
    return ::close(fd);
}

int DataFileSystem::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int DataFileSystem::syncDirectory(const char* dir) {
    int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int r = ::fsync(fd);
    int error = errno;
    ::close(fd);
    errno = error;
    return r;
}

int DataFileSystem::openForReading(const char* path) {
    return ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

ssize_t DataFileSystem::read(int fd, void* data, size_t size) {
    return ::read(fd, data, size);
}

int DataFileSystem::unlink(const char* path) {
    return ::unlink(path);
}

DataFileSystem& DataFileSystem::current() {
    static DataFileSystem posix;
    return g_inUse ? *g_inUse : posix;
}

DataFileSystem* DataFileSystem::use(DataFileSystem* fs) {
    DataFileSystem* previous = g_inUse;
    g_inUse = fs;
    return previous;
}
