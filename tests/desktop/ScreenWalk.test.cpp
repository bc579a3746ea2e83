// The menu screens and dialogs walked by tests/desktop/walk.script, headless
// and in the window (under Xvfb): each dump shows the screen and the dialog
// expected there, and the player record at the end holds what the walk did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "desktop/DumpReader.h"
#include "engine/FileUtils.h"
#include "rules/HomeRestore.h"
#include "store/GameDataMananger.h"
#include "store/TVRGameStates.h"

namespace {

constexpr int64_t kStart = 1800000000;

struct Step {
    const char* dump;
    const char* screen;  // node type of the screen
    const char* dialog;  // node type of the dialog on top, or null for none
    const char* names[4];
};

const Step kSteps[] = {
    {"walk_01_splash", "TVRSplashLayer", nullptr, {"logo"}},
    {"walk_02_home", "TVRMainScene", nullptr, {"leftReel", "middleReel", "rightReel", "playItem"}},
    {"walk_03_stats", "TVRMainScene", "TVRStatsLayer", {"statsPanel", "hightScoreLabel", "closeItem"}},
    {"walk_04_help", "TVRMainScene", "TVRHelpLayer", {"helpSprite"}},
    {"walk_05_quit", "TVRMainScene", "QuitLayer", {"exitItem", "cancelItem", "tryItem", "advertSprite"}},
    {"walk_06_home_again", "TVRMainScene", nullptr, {"homeMenu", "lightSprite"}},
    {"walk_07_selection", "TVRChoseLevelScene", nullptr, {"carousel", "fruitLock", "coinLabel", "timeLabel"}},
    {"walk_08_exchange", "TVRChoseLevelScene", "TVRExchangeLayer", {"panel", "okItem"}},
    {"walk_09_unlock", "TVRChoseLevelScene", "TVRChoseLevelUnlockLayer", {"machineSprite", "unlockButton"}},
    {"walk_10_buy", "TVRChoseLevelScene", "TVRChoseLevelUnlockLayer", {"missingLabel", "buyButton"}},
    {"walk_11_unlocked", "TVRChoseLevelScene", nullptr, {"animalLock", "piratesLock"}},
    {"walk_12_bonus_offered", "TVRChoseLevelScene", nullptr, {"clockItem"}},
    {"walk_13_bonus_collected", "TVRChoseLevelScene", nullptr, {"clockItem"}},
    {"walk_14_home_from_selection", "TVRMainScene", nullptr, {"leftReel"}},
    {"walk_15_machine", "TVRPlayScene", nullptr, {"creditsLabel", "spinItem"}},
    {"walk_16_selection_from_machine", "TVRChoseLevelScene", nullptr, {"carousel"}},
    {"walk_17_home_again", "TVRMainScene", nullptr, {"leftReel"}},
    {"walk_18_quit", "TVRMainScene", "QuitLayer", {"exitItem"}},
};

const char* const kDialogs[] = {"TVRStatsLayer", "TVRHelpLayer", "QuitLayer", "TVRExchangeLayer",
                                "TVRChoseLevelUnlockLayer"};

// Runs the walk (launcher: what runs the program, options: headless or not)
// and checks every dump and the record.
void walk(const std::string& launcher, const std::string& options) {
    testing_support::TempDir dir;
    std::string assets = testing_support::assetDir();
    testing_support::ChildRun r = testing_support::runChild(
        launcher + "'" + TOVRANA_DESKTOP_EXE + "' " + options + " --clock " + std::to_string(kStart) +
        " --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") + "' --script '" +
        testing_support::sourceDir() + "/tests/desktop/walk.script'" +
        (assets.empty() ? "" : " --assets '" + assets + "'"));
    ASSERT_EQ(r.code, 0) << r.output;

    for (const Step& st : kSteps) {
        dump_test::SceneDumpFile d(dir.file(std::string("out/") + st.dump + ".json"));
        ASSERT_TRUE(d.loaded()) << st.dump;
        EXPECT_TRUE(d.hasType(st.screen)) << st.dump << " shows no " << st.screen;
        for (const char* dialog : kDialogs)
            EXPECT_EQ(d.hasType(dialog), st.dialog && std::string(dialog) == st.dialog)
                << st.dump << ": " << dialog;
        for (const char* name : st.names)
            if (name) {
                EXPECT_TRUE(d.hasName(name)) << st.dump << " has no " << name;
            }
    }
    // The quit dialog's exit ended the program before the last dump.
    EXPECT_FALSE(eng::FileUtils::isFileExist(dir.file("out/walk_19_never.json")));
    auto at = [&](const char* dump) {
        return dump_test::SceneDumpFile(dir.file(std::string("out/") + dump + ".json"));
    };
    EXPECT_EQ(at("walk_08_exchange").visible("cancelItem"), false) << "page one without experience";
    EXPECT_EQ(at("walk_10_buy").text("missingLabel"), "4700");  // 5500 - 800
    EXPECT_FALSE(at("walk_11_unlocked").hasName("fruitLock"));
    EXPECT_EQ(at("walk_11_unlocked").text("coinLabel"), "1300");
    EXPECT_TRUE(at("walk_12_bonus_offered").visible("clockItem"));
    EXPECT_EQ(at("walk_13_bonus_collected").text("coinLabel"), "1500");
    EXPECT_FALSE(at("walk_13_bonus_collected").visible("clockItem"));
    EXPECT_EQ(at("walk_13_bonus_collected").text("timeLabel"), "60");

    // The record the walk left behind.
    GameDataSettings settings;
    settings.dataDir = dir.file("data");
    GameDataMananger::resetForTesting();
    GameDataMananger::configure(settings);
    {
        testing_support::LogCapture quiet;
        eng::RefPtr<TVRGameStates> record = eng::adopt(new TVRGameStates());
        EXPECT_EQ(record->getCurrentCoinToday(), 1500);
        EXPECT_TRUE(record->isLevelUnlock(3));
        EXPECT_FALSE(record->isLevelUnlock(4));
        EXPECT_EQ(record->getRunCount(), 4);  // one launch, three home builds
        EXPECT_GE(record->getLastBonusTime(), kStart + 3700);
        EXPECT_LT(record->getLastBonusTime(), kStart + 3800);
        EXPECT_TRUE(rules::splitHomeRestore(record->loadCurrentGameStates("menu_game_states")).has_value());
        EXPECT_FALSE(record->getFirstEnterMain());
    }
    GameDataMananger::resetForTesting();
}

TEST(ScreenWalk, HeadlessEveryScreenAndDialogOnTheWayAndTheRecordAtTheEnd) {
    walk("", "--headless");
}

TEST(ScreenWalk, InTheWindowTheSameWay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // Leak checking is off for this child: the X and GL libraries keep memory to the end on purpose.
    walk("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x900x24' ", "");
}

}  // namespace
