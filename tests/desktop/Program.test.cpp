// The tovrana program itself, run as a child process: a scripted tap on the
// home screen seen in dumps and a screenshot, the demo's way through the
// game, script and command-line errors with exit code 2, frame reports, the
// no-display message, and the window under Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "desktop/DumpReader.h"
#include "engine/FileUtils.h"
#include "engine/PngImage.h"

#ifndef TOVRANA_DESKTOP_EXE
#error "TOVRANA_DESKTOP_EXE must name the tovrana program"
#endif

namespace {

using testing_support::ChildRun;

// Starts the program through a shell command and judges it by its exit code, its printed output
// and the files it leaves. A test writes a script, builds the command line, waits for the child to
// end, and only then reads dumps and pictures. Everything a test writes lies under the fixture's
// temporary folder: saved data in data, dumps and screenshots in out. Two runs within one test
// share these folders, so the second starts on what the first saved.
ChildRun run(const std::string& commandLine) {
    return testing_support::runChild(commandLine);
}

// The search moves on by one character, so overlapping matches count: "aa" is found twice in
// "aaa".
size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The quotes keep a path with spaces one shell word; the path itself must hold no single quote.
std::string exe() {
    return std::string("'") + TOVRANA_DESKTOP_EXE + "'";
}

// GoogleTest makes a new fixture object for each test, so no test sees the saved data of another.
class ProgramTest : public ::testing::Test {
protected:
    // A failed write is recorded and the path returned all the same: the ASSERT macros need a
    // function that returns void.
    std::string writeScript(const std::string& name, const std::string& body) {
        std::string path = dir.file(name);
        EXPECT_TRUE(eng::FileUtils::writeFile(path, body));
        return path;
    }
    // The game, headless, with its output in the temporary folder.
    ChildRun headless(const std::string& script, const std::string& extra = "") {
        // Relative names in a script's dump and screenshot lines end up under out, where the tests
        // look for them. extra goes in unquoted and may hold several arguments.
        return run(exe() + " --headless" + assets() + " --data-dir '" + dir.file("data") + "' --shots '" +
                   dir.file("out") + "' --script '" + script + "' " + extra);
    }
    // The build's packaged assets, when the tests know them.
    static std::string assets() {
        // The leading space lets the result follow another argument directly; without a known
        // folder the option is left out altogether.
        std::string a = testing_support::assetDir();
        return a.empty() ? "" : " --assets '" + a + "'";
    }
    // The result of the read is not checked here; callers check the decoding of what it returns.
    std::string read(const std::string& path) {
        std::string s;
        eng::FileUtils::readFile(path, s);
        return s;
    }
    testing_support::TempDir dir;
};

TEST_F(ProgramTest, AScriptedMenuTapShowsInTheDumpAndTheScreenshot) {
    ChildRun r = headless(writeScript("tap.script",
                                      "wait 0.6         # the splash, then the home screen\n"
                                      "dump before.json\n"
                                      "tap-item homepage_btn_statics\n"
                                      "frames 1\n"
                                      "tap 20 20        # on the dialog, beside its button: nothing\n"
                                      "frames 1\n"
                                      "dump after.json\n"
                                      "screenshot shots/after.png\n"
                                      "quit\n"));
    ASSERT_EQ(r.code, 0) << r.output;
    // before.json was written ahead of the first tap and shows no dialog, so the dialog in
    // after.json came from the tap. after.json was also written after the tap at 20 20, so it
    // shows that a tap beside the button leaves the dialog open.
    dump_test::SceneDumpFile before(dir.file("out/before.json")), after(dir.file("out/after.json"));
    EXPECT_TRUE(before.hasType("TVRMainScene"));
    EXPECT_FALSE(before.hasType("TVRStatsLayer"));
    EXPECT_TRUE(after.hasType("TVRStatsLayer"));
    EXPECT_TRUE(after.hasName("closeItem"));
    EXPECT_NE(r.output.find("SCRIPT: screenshot " + dir.file("out/shots/after.png")), std::string::npos);

    eng::RgbaImage img;
    ASSERT_TRUE(eng::decodePng(read(dir.file("out/shots/after.png")), img));
    ASSERT_EQ(img.width, 480u);
    ASSERT_EQ(img.height, 800u);
    auto px = [&](int x, int yFromBottom) {
        // PNG rows run from the top: 756 from the bottom is row 43. The 1 makes height 0 the last
        // row, 799, instead of one past it.
        return &img.pixels[(size_t(800 - 1 - yFromBottom) * 480 + x) * 4];
    };
    // The red close button in the panel's top right corner, and the purple panel beside it.
    const uint8_t* close = px(404, 756);
    // Channels are compared with each other, not with fixed values, so a change of shade passes
    // while the balance of colours stays. The casts print numbers; a uint8_t would print as a
    // character.
    EXPECT_GT(close[0], 2 * close[2]) << int(close[0]) << "," << int(close[1]) << "," << int(close[2]);
    const uint8_t* panel = px(388, 756);
    EXPECT_GT(panel[2], panel[1]) << int(panel[0]) << "," << int(panel[1]) << "," << int(panel[2]);
}

TEST_F(ProgramTest, TheRunCommandsDemoScriptPlaysTheGameHeadlessToItsEnd) {
    std::string assets = testing_support::assetDir();
    // The demo comes from the source tree and needs a fixed clock, so the command is built here
    // and not by headless(). The clock, in epoch seconds, keeps the real date out of what the demo
    // shows.
    ChildRun r = run(exe() + " --headless --clock 1800000000 --data-dir '" + dir.file("data") +
                     "' --shots '" + dir.file("out") + "' --script '" + testing_support::sourceDir() +
                     "/desktop/demo.script'" + (assets.empty() ? "" : " --assets '" + assets + "'"));
    // Everything below reads files of this run, so a failed run ends the test here with its
    // output.
    ASSERT_EQ(r.code, 0) << r.output;
    // What the demo reaches on its way: each screen and dialog it opens.
    struct Reach {
        const char* dump;
        const char* type;
        const char* name;
    };
    // One row for each dump: the file's name without .json, a type that must be in its tree, and a
    // node name that must be there too. A step renamed in the demo script has to be renamed here.
    const Reach reaches[] = {
        {"02_home", "TVRMainScene", "playItem"},
        {"03_statistics", "TVRStatsLayer", "statsPanel"},
        {"04_help", "TVRHelpLayer", "helpSprite"},
        {"05_quit", "QuitLayer", "exitItem"},
        {"05_settings", "TVRSettingLayer", "TVRSettingLayer"},
        {"06_selection", "TVRChoseLevelScene", "carousel"},
        {"07_exchange", "TVRExchangeLayer", "okItem"},
        {"08_fruit_unlock", "TVRChoseLevelUnlockLayer", "unlockButton"},
        {"09_buy_coins", "TVRChoseLevelUnlockLayer", "missingLabel"},
        {"10_all_unlocked", "TVRChoseLevelScene", "carousel"},
        {"11_bonus_offered", "TVRChoseLevelScene", "clockItem"},
        {"13_classic", "TVRPlayScene", "TVRPlayScene"},
        {"15_classic_spins", "TVRPlayScene", "TVRPlayScene"},
        {"16_fruit_spins", "TVRPlayScene", "TVRPlayScene"},
        {"17_animal_spins", "TVRPlayScene", "TVRPlayScene"},
        {"18_pirates_spins", "TVRPlayScene", "TVRPlayScene"},
        {"19_back_selection", "TVRChoseLevelScene", "carousel"},
        {"20_exchange_offer", "TVRExchangeLayer", "expRateLabel"},
        {"21_exchange_done", "TVRExchangeLayer", "exchangedCoinsLabel"},
        {"22_level_up", "TVRCongrateLayer", "okItem"},
        {"23_rate_prompt", "TVRMainScene", "rateLayer"},
        {"24_back_home", "TVRMainScene", "homeMenu"},
    };
    for (const Reach& want : reaches) {
        dump_test::SceneDumpFile d(dir.file(std::string("out/") + want.dump + ".json"));
        // A dump that did not load ends the test; a type or name that is missing is only recorded,
        // so one run reports all of them.
        ASSERT_TRUE(d.loaded()) << want.dump;
        EXPECT_TRUE(d.hasType(want.type)) << want.dump << " shows no " << want.type;
        EXPECT_TRUE(d.hasName(want.name)) << want.dump << " has no " << want.name;
    }
    dump_test::SceneDumpFile unlocked(dir.file("out/10_all_unlocked.json"));
    for (const char* lock : {"fruitLock", "animalLock", "piratesLock"})
        EXPECT_FALSE(unlocked.hasName(lock)) << lock;
    EXPECT_EQ(unlocked.text("coinLabel"), "2600");
    // A node can be in the tree and still be hidden, so the offer is checked with visible() and
    // not by its name alone.
    EXPECT_TRUE(dump_test::SceneDumpFile(dir.file("out/11_bonus_offered.json")).visible("clockItem"));
    // Collecting the bonus adds 200 to the 2600 held after the unlocks. The 2800 is also the
    // balance the spins start from, which the loop below relies on.
    EXPECT_EQ(dump_test::SceneDumpFile(dir.file("out/12_bonus_collected.json")).text("coinLabel"), "2800");

    // Each machine was played: its own meters, and the balance moved by the spins.
    for (const char* dump : {"15_classic_spins", "16_fruit_spins", "17_animal_spins", "18_pirates_spins"}) {
        dump_test::SceneDumpFile d(dir.file(std::string("out/") + dump + ".json"));
        // Empty text is ruled out first, because it would differ from 2800 too and pass the next
        // check.
        EXPECT_NE(d.text("creditsLabel"), "") << dump;
        EXPECT_NE(d.text("creditsLabel"), "2800") << dump << ": no spin was paid for";
    }
    EXPECT_EQ(dump_test::SceneDumpFile(dir.file("out/21_exchange_done.json")).text("exchangedCoinsLabel"),
              "9");
    // The table above demands rateLayer in 23_rate_prompt, so its absence here shows that the
    // prompt was closed.
    EXPECT_FALSE(dump_test::SceneDumpFile(dir.file("out/24_back_home.json")).hasName("rateLayer"));

    eng::RgbaImage img;
    ASSERT_TRUE(eng::decodePng(read(dir.file("out/contact_sheet.png")), img));
    // Wider than a single 480 pixel screenshot.
    EXPECT_GT(img.width, 480u);
    EXPECT_NE(r.output.find("SCRIPT: contact sheet of"), std::string::npos);
}

TEST_F(ProgramTest, ScriptErrorsStopWithFileLineAndExitCode2) {
    std::string bad = writeScript("bad.script", "frames 1\n# fine so far\nspin 3\n");
    ChildRun r = headless(bad);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(bad + ":3: unknown command \"spin\""), std::string::npos) << r.output;

    // A failure found while running: the dump cannot be written.
    std::string late = writeScript("late.script", "frames 1\ndump /proc/no/such/dir/x.json\nquit\n");
    r = headless(late);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(late + ":2: dump: cannot create"), std::string::npos) << r.output;
}

// Scripts from standard input, from a pipe (bash's <(...)) and longer than
// any read at once; an empty --track-url is tracking off. Lines read as they
// run: a bad one stops the run there, after what came before it ran.
TEST_F(ProgramTest, ScriptsFromStandardInputPipesAndLongFiles) {
    const std::string body = "frames 2\ndump first.json\n";
    std::string runner = writeScript(
        "run.sh", "set -e\nexe=" + exe() + "\nopts=\"--headless" + assets() + " --data-dir '" +
                      dir.file("data") + "' --shots '" + dir.file("out") + "'\"\n" +
                      "printf 'frames 2\\ndump stdin.json\\nquit\\n' | eval \"$exe $opts --track-url '' "
                      "--script -\"\n" +
                      "eval \"$exe $opts --script <(printf 'frames 2\\ndump pipe.json\\nquit\\n')\"\n");
    ChildRun r = run("bash '" + runner + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir.file("out/stdin.json"))) << r.output;
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir.file("out/pipe.json"))) << r.output;

    // A bad line further down a pipe: what came before it ran.
    r = run("printf 'frames 1\\ndump before.json\\nspin 3\\nquit\\n' | " + exe() + " --headless" + assets() +
            " --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") + "' --script -");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("stdin:3: unknown command \"spin\""), std::string::npos) << r.output;
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir.file("out/before.json")));

    // A file of 6 MB (a long recorded session is longer), still checked whole
    // before it runs: its bad last line stops it before the first dump.
    std::string padding;
    for (int i = 0; i < 100000; ++i) padding += "# a line of a long recorded session, not run ..........\n";
    r = headless(writeScript("long.script", body + padding + "quit\n"));
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(eng::FileUtils::isFileExist(dir.file("out/first.json")));
    eng::FileUtils::removeFile(dir.file("out/first.json"));
    std::string longBad = writeScript("long_bad.script", body + padding + "spin\n");
    r = headless(longBad);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(longBad + ":100003: unknown command"), std::string::npos) << r.output;
    EXPECT_FALSE(eng::FileUtils::isFileExist(dir.file("out/first.json")));
}

TEST_F(ProgramTest, FrameReportsNameEveryFrameRunAfterTheCommandInTurn) {
    ChildRun r =
        headless(writeScript("report.script", "frames 2\nreport-frames frames.txt\nframes 30\nquit\n"));
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string reports = read(dir.file("out/frames.txt"));
    uint64_t expected = 3;  // the two frames before it are not reported
    size_t lines = 0;
    for (size_t from = 0, end; (end = reports.find('\n', from)) != std::string::npos;
         from = end + 1, ++lines) {
        ASSERT_EQ(reports.substr(from, end - from), std::to_string(expected)) << reports;
        ++expected;
    }
    EXPECT_GE(lines, 30u) << reports;
    EXPECT_EQ(reports.back(), '\n');

    // A file it cannot write stops the run.
    writeScript("plain", "");
    r = headless(writeScript("unwritable.script", "report-frames " + dir.file("plain/frames.txt") + "\n"));
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("unwritable.script:1:"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, BadCommandLinesSayWhatIsWrongAndExit2) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "unknown argument \"--bogus\""},
        {"--seed many --headless --script x", "--seed: \"many\" is no integer"},
        {"--clock yesterday", "--clock: \"yesterday\" is no epoch time in seconds"},
        {"--renderer opengl", "--renderer: \"opengl\" is none of auto, gpu, software"},
        {"--script", "--script needs a value"},
        {"--headless", "--headless runs a script"},
        {"--headless=yes", "--headless takes no value"},
        {"stray", "unknown argument \"stray\""},
        // A wrong assets folder is an error, not a silent fall back to another.
        {"--assets /proc/no/such --headless --script x", "--assets: \"/proc/no/such\" is no folder"},
        {"--assets /proc/self/status --headless --script x", "is no folder and no zip archive"},
    };
    for (const Case& c : cases) {
        ChildRun r = run(exe() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
    // A regular file for the data folder: refused before anything plays.
    std::string file = writeScript("not_a_folder", "x");
    ChildRun r = run(exe() + assets() + " --headless --data-dir '" + file + "' --script '" +
                     writeScript("q.script", "quit\n") + "'");
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_NE(r.output.find("--data-dir: \"" + file + "\" is no folder"), std::string::npos) << r.output;
    ChildRun help = run(exe() + " --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--track-url URL"), std::string::npos);
}

TEST_F(ProgramTest, WithoutADisplayItNamesTheHeadlessMode) {
    // The variables are removed so that the test behaves alike on a machine with a display.
    // SDL_VIDEODRIVER goes too, since it could select a driver that needs none.
    ChildRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe() + assets() +
                     " --data-dir '" + dir.file("data") + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless --script FILE"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, TheWindowStartsDrawsAndClosesOnAScriptedQuit) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string script = writeScript("window.script",
                                     "frames 40\n"
                                     "tap-item homepage_btn_statics\n"
                                     "frames 2\n"
                                     "dump window.json\n"
                                     "screenshot window.png\n"
                                     "quit\n");
    // Leak checking is off for this child: the X and GL libraries keep memory
    // to the end on purpose.
    ChildRun r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x900x24' " + exe() +
                     assets() + " --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") +
                     "' --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    // Xvfb's GL is software emulation: the window draws with SDL's own
    // software renderer, without loading GL.
    EXPECT_NE(
        r.output.find("DESKTOP: WINDOW: 480x800, renderer software (this display draws GL in software only)"),
        std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("DESKTOP: WINDOW: closed after 42 frames"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("(0 quads in the last)"), std::string::npos) << r.output;
    // Sound opens or is one line of ours; the sound libraries say nothing.
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_LE(count(r.output, "DESKTOP: AUDIO:"), 1u) << r.output;
    EXPECT_TRUE(dump_test::SceneDumpFile(dir.file("out/window.json")).hasType("TVRStatsLayer"));
    eng::RgbaImage img;
    EXPECT_TRUE(eng::decodePng(read(dir.file("out/window.png")), img));

    // A screen 600 pixels high gets a window of 90 % of it, in proportion.
    r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x600x24' " + exe() + assets() +
            " --data-dir '" + dir.file("data") + "' --script '" + writeScript("q.script", "quit\n") + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("DESKTOP: WINDOW: 324x540"), std::string::npos) << r.output;

    // ... and with no GL library loaded at all (SDL would present its frames
    // through a GL texture otherwise).
    r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x900x24' env LD_DEBUG=files " +
            exe() + assets() + " --data-dir '" + dir.file("data") + "' --script '" +
            writeScript("f.script", "frames 3\nquit\n") + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("file=libSDL2"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("file=libGL"), std::string::npos) << r.output;

    // Asked for, the GPU renderers draw it all the same (Mesa's software GL here).
    r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x900x24' " + exe() + assets() +
            " --renderer gpu --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") +
            "' --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("(asked for)"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("renderer software"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("(0 quads in the last)"), std::string::npos) << r.output;
}

}  // namespace
