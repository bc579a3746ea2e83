#pragma once
// Helpers shared by the test programs.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace testing_support {

// A fresh directory under $TMPDIR, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A child process's end: its exit code (-1 when it did not exit) and its
// stdout and stderr together.
struct ChildRun {
    int code = -1;
    std::string output;
};
// Runs a shell command line (arguments quoted by the caller), stopped after
// 120 s so that a hanging child fails its test instead of stalling the run.
ChildRun runChild(const std::string& commandLine);

// Captures every log line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return *lines_; }
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear() { lines_->clear(); }

private:
    std::shared_ptr<std::vector<std::string>> lines_;
    eng::LogSink previous_;
};

// Writes a property list whose root dictionary maps each key to a string.
bool writeStringPlist(const std::string& path, const std::map<std::string, std::string>& values);

// Packs every regular file under dir (recursively; the build's CMakeFiles and
// cmake_install.cmake left out) into a new zip archive at zipPath, named
// prefix + their path under dir, deflated as a build packs them. False when
// it can't, or dir holds no file.
bool zipFolder(const std::string& dir, const std::string& zipPath, const std::string& prefix);

// The packaged asset folder of the build tree (TOVRANA_ASSETS), or "" when unset.
std::string assetDir();
// The source tree (TOVRANA_SOURCE), or "" when unset.
std::string sourceDir();

}  // namespace testing_support
