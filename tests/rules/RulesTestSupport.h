#pragma once
// The shipped machine lists loaded into a TVRConfig, for the rule and reel tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "rules/MachineFacts.h"
#include "rules/TVRConfig.h"

namespace rules_test {

// The committed assets folder (TOVRANA_SOURCE, else this file's tree), else the
// build tree's packaged copy; "" when none holds Classic.plist.
inline std::string shippedAssetDir() {
    std::vector<std::string> candidates;
    if (!testing_support::sourceDir().empty()) candidates.push_back(testing_support::sourceDir() + "/assets");
    std::string self = __FILE__;
    size_t at = self.rfind("/tests/rules/");
    if (at != std::string::npos) candidates.push_back(self.substr(0, at) + "/assets");
    if (!testing_support::assetDir().empty()) candidates.push_back(testing_support::assetDir());
    for (const auto& c : candidates)
        if (eng::FileUtils::isFileExist(c + "/Classic.plist")) return c;
    return {};
}

// Puts the shipped folder first on the search paths (the build tree's baked
// sheets, when present, after it) and restores the old paths on destruction.
class ShippedAssets {
public:
    ShippedAssets() : saved_(eng::FileUtils::instance().searchPaths()) {
        std::vector<std::string> paths;
        std::string dir = shippedAssetDir();
        if (!dir.empty()) paths.push_back(dir);
        if (!testing_support::assetDir().empty()) paths.push_back(testing_support::assetDir());
        eng::FileUtils::instance().setSearchPaths(paths);
    }
    ~ShippedAssets() { eng::FileUtils::instance().setSearchPaths(saved_); }
    ShippedAssets(const ShippedAssets&) = delete;
    ShippedAssets& operator=(const ShippedAssets&) = delete;

    // A configuration read from the shipped lists (log lines swallowed).
    static eng::RefPtr<TVRConfig> config() {
        testing_support::LogCapture quiet;
        return eng::adopt(new TVRConfig());
    }

private:
    std::vector<std::string> saved_;
};

constexpr int kMachines[] = {LEVEL_CLASSIC, LEVEL_FRUIT, LEVEL_ANIMAL, LEVEL_PIRATES};

// The machine's title ("Classic"), "home" for the home screen's reels.
inline const char* machineName(int level) {
    const rules::MachineFacts* facts = rules::machineFacts(level);
    return facts ? facts->title : "home";
}

}  // namespace rules_test
