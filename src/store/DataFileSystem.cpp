/*
 * Passes each call straight to the POSIX function of the same purpose and keeps the one
 * replaceable instance that current() hands out.
 */
#include "store/DataFileSystem.h"

#include <stdlib.h>
#include <unistd.h>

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

DataFileSystem& DataFileSystem::current() {
    static DataFileSystem posix;
    return g_inUse ? *g_inUse : posix;
}

DataFileSystem* DataFileSystem::use(DataFileSystem* fs) {
    DataFileSystem* previous = g_inUse;
    g_inUse = fs;
    return previous;
}
