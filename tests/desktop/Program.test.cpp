// The tovrana program itself, run as a child process: a scripted menu tap
// seen in dumps and a screenshot, script and command-line errors with exit
// code 2, the no-display message, and the window under Xvfb.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/PngImage.h"

#ifndef TOVRANA_DESKTOP_EXE
#error "TOVRANA_DESKTOP_EXE must name the tovrana program"
#endif

namespace {

struct ChildRun {
    int code = -1;
    std::string output;  // stdout and stderr
};

// Runs a shell command line (arguments quoted by the caller).
ChildRun run(const std::string& commandLine) {
    ChildRun r;
    // A child that hangs fails its test instead of stalling the run.
    FILE* p = popen(("timeout 120 " + commandLine + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string exe() {
    return std::string("'") + TOVRANA_DESKTOP_EXE + "'";
}

class ProgramTest : public ::testing::Test {
protected:
    std::string writeScript(const std::string& name, const std::string& body) {
        std::string path = dir.file(name);
        EXPECT_TRUE(eng::FileUtils::writeFile(path, body));
        return path;
    }
    // The demo, headless, with its output in the temporary folder.
    ChildRun headless(const std::string& script, const std::string& extra = "") {
        return run(exe() + " --demo --headless --data-dir '" + dir.file("data") + "' --shots '" +
                   dir.file("out") + "' --script '" + script + "' " + extra);
    }
    std::string read(const std::string& path) {
        std::string s;
        eng::FileUtils::readFile(path, s);
        return s;
    }
    testing_support::TempDir dir;
};

TEST_F(ProgramTest, AScriptedMenuTapShowsInTheDumpAndTheScreenshot) {
    ChildRun r = headless(writeScript("tap.script",
                                      "frames 2\n"
                                      "dump before.json\n"
                                      "tap 240 110      # the demo's tapItem\n"
                                      "frames 1\n"
                                      "tap 20 20        # beside it: nothing\n"
                                      "frames 1\n"
                                      "dump after.json\n"
                                      "screenshot shots/after.png\n"
                                      "quit\n"));
    ASSERT_EQ(r.code, 0) << r.output;
    std::string before = read(dir.file("out/before.json")), after = read(dir.file("out/after.json"));
    EXPECT_NE(before.find("\"TAPS: 0\""), std::string::npos);
    EXPECT_NE(after.find("\"TAPS: 1\""), std::string::npos) << after.substr(0, 400);
    EXPECT_NE(after.find("\"tapItem\""), std::string::npos);
    EXPECT_NE(r.output.find("SCRIPT: screenshot " + dir.file("out/shots/after.png")), std::string::npos);

    eng::RgbaImage img;
    ASSERT_TRUE(eng::decodePng(read(dir.file("out/shots/after.png")), img));
    ASSERT_EQ(img.width, 480u);
    ASSERT_EQ(img.height, 800u);
    auto px = [&](int x, int yFromBottom) {
        return &img.pixels[(size_t(800 - 1 - yFromBottom) * 480 + x) * 4];
    };
    // The backdrop (18, 22, 40) under the demo's dimmer (black at 140/255).
    const uint8_t* dim = px(10, 10);
    EXPECT_NEAR(dim[0], 8, 2);
    EXPECT_NEAR(dim[2], 18, 2);
    // The green tap button at its centre's edge, left of its text.
    const uint8_t* button = px(150, 110);
    EXPECT_EQ(button[1], 170);
}

TEST_F(ProgramTest, TheRunCommandsDemoScriptPlaysTheGameHeadlessToItsEnd) {
    std::string assets = testing_support::assetDir();
    ChildRun r = run(exe() + " --headless --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") +
                     "' --script '" + testing_support::sourceDir() + "/desktop/demo.script'" +
                     (assets.empty() ? "" : " --assets '" + assets + "'"));
    ASSERT_EQ(r.code, 0) << r.output;
    eng::RgbaImage img;
    ASSERT_TRUE(eng::decodePng(read(dir.file("out/14_back_home.png")), img));
    EXPECT_EQ(img.width, 480u);
    EXPECT_EQ(read(dir.file("out/14_back_home.json")).rfind("{", 0), 0u) << "no scene at the end";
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

TEST_F(ProgramTest, BadCommandLinesSayWhatIsWrongAndExit2) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "unknown argument \"--bogus\""},
        {"--seed many --headless --script x", "--seed: \"many\" is no integer"},
        {"--clock yesterday", "--clock: \"yesterday\" is no epoch time in seconds"},
        {"--script", "--script needs a value"},
        {"--headless", "--headless runs a script"},
        {"--headless=yes", "--headless takes no value"},
        {"stray", "unknown argument \"stray\""},
        // Even the demo, which needs no assets, takes a wrong folder as an error.
        {"--demo --assets /proc/no/such --headless --script x", "--assets: \"/proc/no/such\" is no folder"},
    };
    for (const Case& c : cases) {
        ChildRun r = run(exe() + " " + c.args);
        EXPECT_EQ(r.code, 2) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
    ChildRun help = run(exe() + " --help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.output.find("--track-url URL"), std::string::npos);
}

TEST_F(ProgramTest, WithoutADisplayItNamesTheHeadlessMode) {
    ChildRun r = run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe() +
                     " --demo --data-dir '" + dir.file("data") + "'");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless --script FILE"), std::string::npos) << r.output;
}

TEST_F(ProgramTest, TheWindowStartsDrawsAndClosesOnAScriptedQuit) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string script = writeScript("window.script",
                                     "frames 20\n"
                                     "tap 240 110\n"
                                     "frames 2\n"
                                     "dump window.json\n"
                                     "screenshot window.png\n"
                                     "quit\n");
    // Leak checking is off for this child: the X and GL libraries keep memory
    // to the end on purpose.
    ChildRun r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 800x900x24' " + exe() +
                     " --demo --data-dir '" + dir.file("data") + "' --shots '" + dir.file("out") +
                     "' --script '" + script + "'");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("DESKTOP: WINDOW: 480x800"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("DESKTOP: WINDOW: closed after 22 frames"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("(0 quads in the last)"), std::string::npos) << r.output;
    // Sound opens or is one line of ours; the sound libraries say nothing.
    EXPECT_EQ(r.output.find("ALSA lib"), std::string::npos) << r.output;
    EXPECT_LE(count(r.output, "DESKTOP: AUDIO:"), 1u) << r.output;
    EXPECT_NE(read(dir.file("out/window.json")).find("\"TAPS: 1\""), std::string::npos);
    eng::RgbaImage img;
    EXPECT_TRUE(eng::decodePng(read(dir.file("out/window.png")), img));

    // A screen 600 pixels high gets a window of 90 % of it, in proportion.
    r = run("env ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x600x24' " + exe() +
            " --demo --data-dir '" + dir.file("data") + "' --script '" + writeScript("q.script", "quit\n") +
            "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("DESKTOP: WINDOW: 324x540"), std::string::npos) << r.output;
}

}  // namespace
