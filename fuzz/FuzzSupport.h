#pragma once
// Shared pieces of the fuzz targets: a quiet log, a scratch folder of this
// process for inputs that must be files, and the split of one input into
// several files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fuzz_support {

// Separates the files of one input ("a plist, then its texture").
constexpr const char* kFileSeparator = "\n#####\n";

inline void quietLog() {
    static const bool done = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)done;
}

// This process's scratch folder, ending in "/"; removed at exit.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string d = "/tmp/tovrana-fuzz-" + std::to_string(::getpid()) + "/";
        eng::FileUtils::createDirectories(d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all("/tmp/tovrana-fuzz-" + std::to_string(::getpid()), ignored);
        });
        return d;
    }();
    return dir;
}

// Writes bytes to the scratch folder under name; the full path.
inline std::string writeScratch(const std::string& name, const std::string& bytes) {
    std::string path = scratchDir() + name;
    eng::FileUtils::writeFile(path, bytes);
    return path;
}

inline void removeScratch(const std::string& name) {
    ::unlink((scratchDir() + name).c_str());
}

// The input cut at every separator, at most `parts` pieces (the last keeps
// the rest).
inline std::vector<std::string> splitInput(const uint8_t* data, size_t size, size_t parts) {
    std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> out;
    const std::string sep = kFileSeparator;
    size_t from = 0;
    while (out.size() + 1 < parts) {
        size_t at = all.find(sep, from);
        if (at == std::string::npos) break;
        out.push_back(all.substr(from, at - from));
        from = at + sep.size();
    }
    out.push_back(all.substr(from));
    return out;
}

}  // namespace fuzz_support
