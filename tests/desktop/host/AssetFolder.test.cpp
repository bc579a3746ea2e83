// Where the program finds its asset set without --assets: the build tree's
// folder beside it, the install prefix's, then the XDG data folders, each
// only when it holds the set; --assets wins; no set is one error naming every
// place looked at.
#include "desktop/host/AssetFolder.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "engine/FileUtils.h"

namespace {

using desktop::AssetSearch;

// Checks the asset folder search at two levels: first the candidate list, compared as strings,
// then the lookup over a temporary tree in which marker files decide which folders count. search()
// gives both the same two relative paths, ../assets and ../share/tovrana, so cases differ only in
// program folder, home and XDG values. The lookup tests start with one marked folder, under xdg,
// and then add a marker, remove it or name a folder directly.
AssetSearch search(const std::string& programDir, const std::string& home, const std::string& dataHome,
                   const std::string& dataDirs) {
    AssetSearch s;
    s.programDir = programDir;
    s.fromProgram = "../assets";
    s.fromBinDir = "../share/tovrana";
    s.home = home;
    s.xdgDataHome = dataHome;
    s.xdgDataDirs = dataDirs;
    return s;
}

TEST(AssetFolder, CandidatesComeInOrderWithoutRepeatsOrRelativeEntries) {
    struct Case {
        const char* what;
        AssetSearch where;
        std::vector<std::string> want;
    };
    // The third case drops the trailing slashes of /data/home/ and /b/, skips the relative and the
    // empty entry, and lists /usr/share/tovrana once although both the program folder and the last
    // XDG entry lead to it. In the fourth, an empty program folder gives no candidates, "data" is
    // ignored for being relative, and without a home there is no fallback for it, which leaves /s.
    const Case cases[] = {
        {"defaults",
         search("/opt/t/bin", "/home/u", "", ""),
         {"/opt/t/assets", "/opt/t/share/tovrana", "/home/u/.local/share/tovrana", "/usr/local/share/tovrana",
          "/usr/share/tovrana"}},
        {"build tree",
         search("/src/build/desktop", "/home/u", "/x", "/y"),
         {"/src/build/assets", "/src/build/share/tovrana", "/x/tovrana", "/y/tovrana"}},
        {"installed in /usr, XDG set",
         search("/usr/bin", "/home/u", "/data/home/", "/a:relative/dir::/b/:/usr/share"),
         {"/usr/assets", "/usr/share/tovrana", "/data/home/tovrana", "/a/tovrana", "/b/tovrana"}},
        {"relative XDG_DATA_HOME, no HOME, unknown program folder",
         search("", "", "data", "/s"),
         {"/s/tovrana"}},
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::assetFolderCandidates(c.where), c.want) << c.what;
}

class AssetFolderLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // All four folders exist from the start, so existence alone cannot decide a lookup.
        for (const char* d :
             {"prefix/bin", "prefix/share/tovrana", "home/.local/share/tovrana", "xdg/tovrana"})
            ASSERT_TRUE(eng::FileUtils::createDirectories(dir.file(d)));
        // The player record's folder has the same name but no asset set.
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("home/.local/share/tovrana/device-id"), "x"));
        setMarker("xdg/tovrana");
        where = search(dir.file("prefix/bin"), dir.file("home"), "", dir.file("xdg"));
    }
    void setMarker(const std::string& sub) {
        // A failing ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file(sub + "/" + desktop::kAssetMarker), "<plist/>"));
    }
    testing_support::TempDir dir;
    AssetSearch where;
    std::string folder, error;
};

TEST_F(AssetFolderLookup, TheFirstFolderHoldingTheSetWins) {
    ASSERT_TRUE(desktop::findAssetFolder("", where, folder, error)) << error;
    EXPECT_EQ(folder, dir.file("xdg/tovrana")) << "the record's folder has no set and is passed over";

    // Markers are added from the lower to the higher priority, so each new one has to take over
    // from a folder that is still valid.
    setMarker("prefix/share/tovrana");
    ASSERT_TRUE(desktop::findAssetFolder("", where, folder, error)) << error;
    EXPECT_EQ(folder, dir.file("prefix/share/tovrana"));

    ASSERT_TRUE(eng::FileUtils::createDirectories(dir.file("prefix/assets")));
    setMarker("prefix/assets");
    ASSERT_TRUE(desktop::findAssetFolder("", where, folder, error)) << error;
    EXPECT_EQ(folder, dir.file("prefix/assets")) << "the build tree's folder comes first";
}

TEST_F(AssetFolderLookup, AssetsFromTheCommandLineWinWhenTheFolderExists) {
    // The home folder itself has no marker: a folder given on the command line only has to exist.
    ASSERT_TRUE(desktop::findAssetFolder(dir.file("home"), where, folder, error)) << error;
    EXPECT_EQ(folder, dir.file("home"));

    // A known value shows that a failed lookup leaves the output folder untouched.
    folder = "unchanged";
    EXPECT_FALSE(desktop::findAssetFolder(dir.file("missing"), where, folder, error));
    EXPECT_EQ(error, "--assets: \"" + dir.file("missing") + "\" is no folder");
    EXPECT_EQ(folder, "unchanged");
}

TEST_F(AssetFolderLookup, NoSetAnywhereNamesEveryFolderLookedAt) {
    // This was the only marker in the tree, so no candidate qualifies any more.
    ASSERT_TRUE(eng::FileUtils::removeFile(dir.file("xdg/tovrana/") + desktop::kAssetMarker));
    EXPECT_FALSE(desktop::findAssetFolder("", where, folder, error));
    EXPECT_EQ(error.rfind("no asset folder found", 0), 0u) << error;
    // The expected names come from the candidate function itself, so the check follows the list if
    // its places change.
    for (const std::string& candidate : desktop::assetFolderCandidates(where))
        EXPECT_NE(error.find(candidate), std::string::npos) << candidate << " missing from: " << error;
    EXPECT_NE(error.find("--assets DIR"), std::string::npos) << error;
}

}  // namespace
