#pragma once
// Whole-or-nothing file replacement for the data archives. A file is first
// written under a hidden temporary name in the same directory and then renamed
// over the target, so a crash, kill or power cut at any moment leaves either
// the old file or the new one on disk, never a torn one.
#include <string>

// Writes bytes to path by way of a temporary sibling and a rename. With
// durable on, the data and the rename are also synced to the disk (several
// hundred microseconds more per file here), which protects against power
// loss on file systems that do not order a replacing rename after its data.
// False on any failure; the target is then untouched and no temporary stays
// behind, and *error (when given) holds the errno of the step that failed.
bool replaceFileAtomically(const std::string& path, const std::string& bytes, bool durable = false,
                           int* error = nullptr);

// Deletes the temporaries a killed writer may have left in dir (only those of
// files whose name begins with namePrefix). Returns how many went.
int removeStaleTemporaries(const std::string& dir, const std::string& namePrefix);

// The hidden temporary name used for a target file name ("." + "~" + name + ".XXXXXX").
std::string temporaryNamePrefix(const std::string& fileName);
