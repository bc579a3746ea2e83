// tests/desktop/live_input.script run by the program headless: each screen's
// play state in the dumps says what is live, and nothing is live under a
// dialog or a turning reel; at most one congratulation is up at a time.
#include <gtest/gtest.h>

#include <string>

#include "DumpReader.h"
#include "TestSupport.h"

namespace {

// Lookups can be chained without checks: cJSON gives null for a null node or an absent key, so
// field(field(s, "live"), "spin") is null when "live" is absent.
const cJSON* field(const cJSON* node, const char* key) {
    return cJSON_GetObjectItemCaseSensitive(node, key);
}
// An absent node or key reads as false, just like a stored false, so the callers first assert that
// the state itself was found.
bool flag(const cJSON* node, const char* key) {
    return cJSON_IsTrue(field(node, key));
}
// -1 marks an absent or non-numeric value, which keeps it apart from a real 0: a check for 0 open
// dialogs fails when the key is gone.
int number(const cJSON* node, const char* key) {
    const cJSON* v = field(node, key);
    return cJSON_IsNumber(v) ? v->valueint : -1;
}
// Any of the state's "live" entries true.
bool anyLive(const cJSON* state) {
    // cJSON links an object's members as it does an array's items, so this loop walks "live"
    // without knowing its keys, and an entry added later is covered too. A null state has no
    // entries and gives false.
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, field(state, "live")) if (cJSON_IsTrue(entry)) return true;
    return false;
}

TEST(LiveInputScript, NothingIsLiveUnderADialogOrATurningReel) {
    testing_support::TempDir dir;
    const std::string assets = testing_support::assetDir();
    testing_support::ChildRun r = testing_support::runChild(
        std::string("'") + TOVRANA_DESKTOP_EXE + "' --headless --seed 7 --clock 1800000000 --data-dir '" +
        dir.file("data") + "' --shots '" + dir.file("out") + "' --script '" + testing_support::sourceDir() +
        "/tests/desktop/live_input.script'" + (assets.empty() ? "" : " --assets '" + assets + "'"));
    // Everything below reads dumps this run wrote, so a failed run ends the test here with its
    // output.
    ASSERT_EQ(r.code, 0) << r.output;
    auto dump = [&](const char* name) {
        return dump_test::SceneDumpFile(dir.file(std::string("out/") + name));
    };
    // The pointer returned lies inside the dump's own tree. The dump must be a named variable that
    // outlives its use, and s must be set again after each new dump.
    auto stateOf = [](const dump_test::SceneDumpFile& d, const char* screen) {
        return field(d.byType(screen), "state");
    };

    const auto idle = dump("live_01_idle.json");
    const cJSON* s = stateOf(idle, "TVRPlayScene");
    ASSERT_NE(s, nullptr) << "the dump shows the machine's play state";
    EXPECT_TRUE(flag(field(s, "live"), "spin"));
    EXPECT_TRUE(flag(field(s, "live"), "menu"));

    // Both dumps get the same checks, so the presses made between them must have changed nothing.
    for (const char* name : {"live_02_spinning.json", "live_03_spinning_after_presses.json"}) {
        SCOPED_TRACE(name);
        const auto d = dump(name);
        s = stateOf(d, "TVRPlayScene");
        ASSERT_NE(s, nullptr) << "back mid-spin left the machine";
        EXPECT_TRUE(flag(s, "reelsTurning"));
        // This entry is expected to be true during a spin, so anyLive() does not fit here and the
        // others are checked by name.
        EXPECT_TRUE(flag(field(s, "live"), "turningReelTouch"));
        for (const char* off : {"menu", "coin", "betMax", "spin", "backKey", "reelTouch"})
            EXPECT_FALSE(flag(field(s, "live"), off)) << off;
        EXPECT_EQ(d.text("coinLabel"), "1") << "the bet is fixed while the reels turn";
        for (const char* item : {"backItem", "coinItem", "spinItem", "settingItem"})
            EXPECT_FALSE(flag(d.byName(item), "enabled")) << item;
    }

    for (const char* name : {"live_04_congratulation.json", "live_05_under_congratulation.json"}) {
        SCOPED_TRACE(name);
        const auto d = dump(name);
        s = stateOf(d, "TVRPlayScene");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(d.countType("TVRCongrateLayer"), 1);
        EXPECT_EQ(number(s, "dialogsOpen"), 1);
        EXPECT_FALSE(flag(s, "reelsTurning")) << "a tap on spin under the dialog";
        // Unlike during the spin, no entry is excepted: turningReelTouch must be off as well.
        EXPECT_FALSE(anyLive(s));
        for (const char* item : {"backItem", "coinItem", "spinItem", "settingItem"})
            EXPECT_FALSE(flag(d.byName(item), "enabled")) << item;
    }
    const auto afterOk = dump("live_06_after_ok.json");
    s = stateOf(afterOk, "TVRPlayScene");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(afterOk.countType("TVRCongrateLayer"), 0);
    EXPECT_EQ(number(s, "dialogsOpen"), 0);
    EXPECT_TRUE(flag(field(s, "live"), "menu"));

    // The selection: level 2's congratulation, then level 4's, one at a time.
    const char* expected[] = {"fruit", "animal"};
    // Steps through expected in the order of the dumps: "fruit" for live_07, "animal" for live_08.
    int i = 0;
    for (const char* name : {"live_07_selection_first.json", "live_08_selection_second.json"}) {
        SCOPED_TRACE(name);
        const auto d = dump(name);
        s = stateOf(d, "TVRChoseLevelScene");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(d.countType("TVRCongrateLayer"), 1);
        EXPECT_EQ(number(s, "dialogsOpen"), 1);
        EXPECT_FALSE(anyLive(s));
        const cJSON* frame = field(d.byName("picture"), "frame");
        // Stops before valuestring is read; a dump without the picture gives null here, which is
        // no string.
        ASSERT_TRUE(cJSON_IsString(frame));
        EXPECT_NE(std::string(frame->valuestring).find(expected[i++]), std::string::npos)
            << frame->valuestring;
    }
    const auto free = dump("live_09_selection_free.json");
    s = stateOf(free, "TVRChoseLevelScene");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(free.countType("TVRCongrateLayer"), 0);
    EXPECT_TRUE(flag(field(s, "live"), "carousel"));
    EXPECT_TRUE(flag(field(s, "live"), "menu"));
}

}  // namespace
