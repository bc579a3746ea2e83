#pragma once
// Whole-or-nothing file replacement for the data archives. A file is first
// written under a hidden temporary name in the same directory and then renamed
// over the target, so a crash, kill or power cut at any moment leaves either
// the old file or the new one on disk, never a torn one. The file-system
// calls go through DataFileSystem (tests make them fail).
#include <string>

// Writes bytes to path by way of a temporary sibling and a rename. With
// durable on, the temporary's data are synced to the disk before the rename
// and the folder after it (write, fdatasync, close, rename, fsync of the
// folder), so a power cut at any moment leaves the old file or the new one
// whole, never an empty or stale one after the rename reached the disk.
// False on any failure; the target is then untouched and no temporary stays
// behind, and *error (when given) holds the errno of the step that failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, bool durable = false,
                           int* error = nullptr);

// Deletes the temporaries a killed writer may have left in dir (only those of
// files whose name begins with namePrefix). Returns how many went.
int removeStaleTemporaries(const std::string& dir, const std::string& namePrefix);

// The hidden temporary name used for a target file name ("." + "~" + name + ".XXXXXX").
std::string temporaryNamePrefix(const std::string& fileName);
