#pragma once
// Where the program finds its packaged asset set when the command line names
// none: beside itself as the build tree lays it out, then relative to the
// prefix it is installed under, then the XDG data folders ("tovrana" in
// each). --assets always wins.
#include <string>
#include <vector>

namespace desktop {

// The file every complete asset set holds; a folder without it is passed
// over (the player record's folder is also named "tovrana" under
// $XDG_DATA_HOME).
extern const char* const kAssetMarker;

// What the search depends on, as plain values so it can be tested.
struct AssetSearch {
    std::string programDir;   // folder of the running program (symbolic links resolved)
    std::string fromProgram;  // build tree: asset folder relative to programDir ("../assets")
    std::string fromBinDir;   // installed: asset folder relative to the program's folder
                              // ("../share/tovrana")
    std::string home;         // $HOME; "" when unset (the same for the next two)
    std::string xdgDataHome;  // $XDG_DATA_HOME
    std::string xdgDataDirs;  // $XDG_DATA_DIRS

    // This process: its program's folder from /proc/self/exe, the environment,
    // and the two relations the build compiled in.
    static AssetSearch ofThisProcess(const std::string& fromProgram, const std::string& fromBinDir);
};

// The folders looked at, in order, without repeats; relative XDG entries are
// ignored as the XDG rules say.
std::vector<std::string> assetFolderCandidates(const AssetSearch& where);

// The asset folder of this run into `folder`: `given` (--assets) when it is
// set and is a folder or a zip archive of the asset set, else the first candidate holding kAssetMarker. False
// with a one-line message naming the folder given, or every folder looked at.
bool findAssetFolder(const std::string& given, const AssetSearch& where, std::string& folder,
                     std::string& error);

}  // namespace desktop
