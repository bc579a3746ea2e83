// The game hosted by the desktop program, driven by a headless script.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LoopbackHttpServer.h"
#include "TestSupport.h"
#include "engine/FileUtils.h"

namespace {

using testing_support::TempDir;

// Runs the real program headless as a child process and judges it by what it leaves behind: the
// exit code, JSON dumps, the captured log and the requests that reach a loopback server.
// runScript() puts the script, the data folder, the dumps and the log into the test's temporary
// folder, so a new TempDir also means a new player record. The clock is the same in all runs. The
// result is the program's exit code, or -1 when the command did not exit normally.
int runScript(const TempDir& dir, const std::string& script, const std::string& extra) {
    eng::FileUtils::writeFile(dir.file("run.script"), script);
    // Paths are in single quotes so that spaces survive the shell, while extra stays unquoted
    // because it may hold several options. Without a known asset folder the --assets option is
    // left out and the program searches on its own. The log takes both standard output and
    // standard error.
    std::string cmd =
        std::string("'") + TOVRANA_DESKTOP_EXE + "' --headless --clock 1760000000" + " --data-dir '" +
        dir.file("data") + "' --shots '" + dir.path() + "' --script '" + dir.file("run.script") + "'" +
        (testing_support::assetDir().empty() ? std::string()
                                             : " --assets '" + testing_support::assetDir() + "'") +
        " " + extra + " > '" + dir.file("log.txt") + "' 2>&1";
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(DesktopGame, ScriptedPurchasesCreditTheRecordAndTrackingReachesTheServer) {
    TempDir dir;
    testing_support::LoopbackHttpServer server;
    ASSERT_EQ(runScript(dir,
                        "wait 1\n"
                        "purchase 500 ORDER-1 coins_500\n"
                        "purchase -20 ORDER-2 coins_x\n"
                        "goods 5\n"
                        "tap-item homepage_btn_play\n"
                        "frames 3\n"
                        "dump after.json\n"
                        "quit\n",
                        "--ad-banner --track-url " + server.url("")),
              0);
    std::string dump;
    ASSERT_TRUE(eng::FileUtils::readFile(dir.file("after.json"), dump));
    // The selection screen's coin label: 800 granted, 500 bought, a negative purchase adds nothing.
    EXPECT_NE(dump.find("\"1300\""), std::string::npos);
    EXPECT_NE(dump.find("adBanner"), std::string::npos);

    // "Login" leaves at launch and reaches the server, though not necessarily
    // first: the requests run side by side. The "Pay" addresses are read from
    // the log, which says what was sent whatever the network did.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    std::vector<std::string> lines = server.requestLines();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    auto found = std::find_if(lines.begin(), lines.end(),
                              [](const std::string& l) { return l.rfind("GET /v1/Login?", 0) == 0; });
    ASSERT_NE(found, lines.end()) << "no Login among " << lines.size() << " requests";
    std::string login = *found;
    EXPECT_EQ(login.rfind("GET /v1/Login?PackageId=com.quorbit.games.tovrana_android&UserId=", 0), 0u)
        << login;
    EXPECT_NE(login.find("&Brand=Desktop%20"), std::string::npos) << login;
    // A request line ends in " HTTP/1.1", which is nine characters. The first space after "GET "
    // must therefore be the one that opens this ending; an earlier one would mean an unescaped
    // space in the address.
    EXPECT_EQ(login.find(' ', 4), login.size() - 9) << "the address holds a raw space: " << login;
    std::string log;
    ASSERT_TRUE(eng::FileUtils::readFile(dir.file("log.txt"), log));
    EXPECT_NE(log.find("/v1/Pay?PackageId=com.quorbit.games.tovrana_android&UserId="), std::string::npos);
    EXPECT_NE(log.find("&OrderId=ORDER-1&PayType=android&GoodsId=coins_500&Num=1&Coin=Coin:500:1300&Level=1"),
              std::string::npos);
    // The Coin field shows the coins credited and then the balance. ORDER-1 gives 500 and 1300;
    // ORDER-2 asks for -20, is still reported, but credits 0 and leaves 1300.
    EXPECT_NE(log.find("&OrderId=ORDER-2&PayType=android&GoodsId=coins_x&Num=1&Coin=Coin:0:1300&Level=1"),
              std::string::npos);
}

TEST(DesktopGame, TheBannerStripIsDrawnOnlyWhenAskedFor) {
    // The home screen shows the banner; the desktop draws its stand-in only with --ad-banner.
    for (bool asked : {false, true}) {
        TempDir dir;
        ASSERT_EQ(runScript(dir, "wait 1\ndump home.json\nquit\n", asked ? "--ad-banner" : ""), 0);
        std::string dump;
        ASSERT_TRUE(eng::FileUtils::readFile(dir.file("home.json"), dump));
        EXPECT_NE(dump.find("\"TVRMainScene\""), std::string::npos);
        // Comparing with the flag tests both directions: the banner must be there when asked for
        // and absent when not.
        EXPECT_EQ(dump.find("adBanner") != std::string::npos, asked);
    }
}

TEST(DesktopGame, BadPurchaseArgumentsStopTheScriptWithItsLine) {
    TempDir dir;
    // "lots" is no number, so the program exits with 2, and the log names the second script line.
    EXPECT_EQ(runScript(dir, "wait 0.1\npurchase lots A B\n", ""), 2);
    std::string log;
    eng::FileUtils::readFile(dir.file("log.txt"), log);
    EXPECT_NE(log.find("run.script:2:"), std::string::npos) << log;
}

TEST(DesktopGame, RecordValuesReachTheMachineScreenAndAFixedClockReplaysExactly) {
    // The record values are set before machine 5 opens, so that the screen starts from them.
    // owed.json is taken before the first spin, while the coin label still shows 4321.
    const std::string script =
        "wait 0.5\n"
        "record coin_current_today 4321\n"
        "record pirates_game_states 10,40,3,30,0,0,0,1,2,10,3#0,0;#0,0;#0,0;\n"
        "machine 5\n"
        "wait 0.5\n"
        "dump owed.json\n"
        "tap-item pirates_btn_spin\n"
        "wait 4\n"
        "tap-item pirates_btn_spin\n"
        "wait 4\n"
        "dump after.json\n"
        "quit\n";
    std::string first, second, owed;
    int seed = 1;
    // Each pass uses a fresh folder and fills one of the two strings. owed is overwritten by the
    // second pass, so the checks on it below look at that run.
    for (std::string* into : {&first, &second}) {
        TempDir dir;
        // Different start seeds: the screen reseeds from the clock.
        ASSERT_EQ(runScript(dir, script, "--seed " + std::to_string(seed)), 0);
        seed = 99;
        ASSERT_TRUE(eng::FileUtils::readFile(dir.file("after.json"), *into));
        ASSERT_TRUE(eng::FileUtils::readFile(dir.file("owed.json"), owed));
    }
    EXPECT_NE(owed.find("\"freeSpinLabel\""), std::string::npos);
    // Only the first 2000 characters of the dump are printed on failure, to keep the message
    // readable.
    EXPECT_NE(owed.find("\"text\":\t\"4321\""), std::string::npos) << owed.substr(0, 2000);
    EXPECT_EQ(first, second) << "the screen seeds the generator with the fixed clock";

    // Both bad scripts can share a folder because runScript() rewrites run.script each time. A
    // machine number the program does not accept and a record key without a value both end with
    // exit code 2.
    TempDir bad;
    EXPECT_EQ(runScript(bad, "wait 0.1\nmachine 9\n", ""), 2);
    EXPECT_EQ(runScript(bad, "wait 0.1\nrecord only_a_key\n", ""), 2);
}

}  // namespace
