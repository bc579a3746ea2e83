/*
 * Decides where the game's assets are read from: a place given explicitly, or the first standard
 * folder that holds the marker file. AssetSearch::ofThisProcess captures the program's location
 * and the environment, assetFolderCandidates turns those into an ordered list without touching the
 * disk, and findAssetFolder does the checking. An explicit choice is final: if it fails, the
 * candidates are not tried.
 */
#include "desktop/host/AssetFolder.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/AssetArchive.h"
#include "engine/FileUtils.h"

namespace desktop {

const char* const kAssetMarker = "ImageFileMapping.plist";

namespace {

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// "a/b/../c/./d/" -> "a/c/d"; leading ".." of a relative path are kept.
std::string lexicallyNormal(const std::string& path) {
    // Works on the text alone, so symbolic links are not resolved. A ".." removes the part before
    // it; at the root of an absolute path it is dropped, so "/../a" gives "/a", while "../../x"
    // stays as it is.
    std::vector<std::string> parts;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (path.empty() || path[0] != '/')
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out = !path.empty() && path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
    // A path that cancels itself out, such as "a/..", becomes "." rather than an empty string.
    return out.empty() ? "." : out;
}

std::string joined(const std::string& dir, const std::string& rel) {
    // An empty result means "no candidate"; add() in assetFolderCandidates drops it.
    if (rel.empty()) return "";
    if (rel[0] == '/') return lexicallyNormal(rel);
    return dir.empty() ? "" : lexicallyNormal(dir + "/" + rel);
}

}  // namespace

AssetSearch AssetSearch::ofThisProcess(const std::string& fromProgram, const std::string& fromBinDir) {
    AssetSearch s;
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        // readlink writes no terminating zero, so the length has to come from n.
        std::string exe(buf, size_t(n));
        size_t slash = exe.find_last_of('/');
        // A slash at index 0 means the program sits in the root, where cutting before the slash
        // would leave nothing.
        if (slash != std::string::npos) s.programDir = slash ? exe.substr(0, slash) : "/";
    }
    s.fromProgram = fromProgram;
    s.fromBinDir = fromBinDir;
    s.home = env("HOME");
    s.xdgDataHome = env("XDG_DATA_HOME");
    s.xdgDataDirs = env("XDG_DATA_DIRS");
    return s;
}

std::vector<std::string> assetFolderCandidates(const AssetSearch& where) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& dir) {
        // The order of the calls is the order of preference. Duplicates are found by comparing
        // text, which is why paths are normalised before they get here.
        if (!dir.empty() && dir[0] == '/' && std::find(out.begin(), out.end(), dir) == out.end())
            out.push_back(dir);
    };
    add(joined(where.programDir, where.fromProgram));
    add(joined(where.programDir, where.fromBinDir));

    // $XDG_DATA_HOME, else ~/.local/share; then $XDG_DATA_DIRS, else the
    // standard two. Only absolute entries count.
    std::string dataHome = where.xdgDataHome;
    // A relative XDG_DATA_HOME counts as unset and falls back to the home folder.
    if (dataHome.empty() || dataHome[0] != '/')
        dataHome = where.home.empty() || where.home[0] != '/' ? "" : where.home + "/.local/share";
    if (!dataHome.empty()) add(lexicallyNormal(dataHome + "/tovrana"));
    std::string dirs = where.xdgDataDirs.empty() ? "/usr/local/share/:/usr/share/" : where.xdgDataDirs;
    size_t at = 0;
    while (at <= dirs.size()) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(at, end - at);
        // The trailing slash of an entry does no harm: "/usr/share/" becomes
        // "/usr/share//tovrana", then "/usr/share/tovrana".
        if (!dir.empty() && dir[0] == '/') add(lexicallyNormal(dir + "/tovrana"));
        at = end + 1;
    }
    return out;
}

bool findAssetFolder(const std::string& given, const AssetSearch& where, std::string& folder,
                     std::string& error) {
    if (!given.empty()) {
        const std::string archive = eng::FileUtils::archivePartOf(given);
        if (!archive.empty()) {
            // An archive, or a folder inside one ("FILE.zip/assets").
            std::string why;
            std::unique_ptr<eng::AssetArchive> zip = eng::AssetArchive::open(archive, &why);
            if (!zip) {
                error = "--assets: \"" + archive + "\" is no folder and no zip archive (" + why + ")";
                return false;
            }
            // For "FILE.zip/assets" this goes from "/assets" to "assets/", so the entry looked up
            // is "assets/ImageFileMapping.plist"; for "FILE.zip" alone it stays empty and the
            // marker must be at the archive's root.
            std::string inner = given.substr(archive.size());
            while (!inner.empty() && inner[0] == '/') inner.erase(0, 1);
            if (!inner.empty() && inner.back() != '/') inner += '/';
            if (!zip->has(inner + kAssetMarker)) {
                error = "--assets: \"" + given + "\" holds no " + kAssetMarker;
                return false;
            }
        } else if (!eng::FileUtils::isDirectoryExist(given)) {
            error = "--assets: \"" + given + "\" is no folder";
            return false;
        }
        // Handed back as it was given, not normalised; folder is left untouched on failure.
        folder = given;
        return true;
    }
    std::vector<std::string> candidates = assetFolderCandidates(where);
    for (const std::string& dir : candidates) {
        // A folder that exists but lacks the marker is passed over, so it can't hide a later one.
        if (eng::FileUtils::isFileExist(dir + "/" + kAssetMarker)) {
            folder = dir;
            return true;
        }
    }
    error = "no asset folder found (looked for " + std::string(kAssetMarker) + " in ";
    for (size_t i = 0; i < candidates.size(); ++i) error += (i ? ", " : "") + candidates[i];
    error += "); give --assets DIR";
    return false;
}

}  // namespace desktop
