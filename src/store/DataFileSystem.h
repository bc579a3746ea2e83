#pragma once
// The file-system calls the data files are read and written with
// (DataFileWriter.h, zipUtility.h), behind one seam: the game uses the POSIX
// calls; tests put in a file system that fails the way a full, read-only or
// failing disk does. Each call answers as
// its POSIX namesake does (-1 and errno on failure). Main thread only.
#include <sys/types.h>

#include <cstddef>

class DataFileSystem {
public:
    virtual ~DataFileSystem() = default;

    // mkstemp: creates and opens a new file from the template (ends in "XXXXXX").
    virtual int makeTemporary(char* pathTemplate);
    virtual ssize_t write(int fd, const void* data, size_t size);
    // fdatasync.
    virtual int syncData(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    // fsync of the folder itself: the renames in it reach the disk.
    virtual int syncDirectory(const char* dir);

    // open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC): never waits on a FIFO
    // or a device under a data file's name.
    virtual int openForReading(const char* path);
    virtual ssize_t read(int fd, void* data, size_t size);
    // unlink: an old generation leaving the rotation.
    virtual int unlink(const char* path);

    // The one in use: the POSIX calls unless a test put in another.
    static DataFileSystem& current();
    // Puts fs in use (null: the POSIX calls again) and returns the one it
    // replaces. fs stays the caller's; it must outlive its use. Tests.
    static DataFileSystem* use(DataFileSystem* fs);
};
