// tovrana_sim as other tools call it: its output, its exit codes, and its
// silence on a standard error that is not a terminal.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "SimTestSupport.h"

namespace {

// status stays -1 unless the command ended by a normal exit, so it cannot be mistaken for an exit
// code.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the program through the shell with both output streams sent to files, which are read back
// before dir leaves scope. args is pasted in unquoted, so the shell splits it into words.
Ran run(const std::string& args) {
    testing_support::TempDir dir;
    const std::string out = dir.file("out"), err = dir.file("err");
    const std::string cmd = std::string(TOVRANA_SIM_PROGRAM) + " " + args + " --assets " +
                            sim_test::sourceAssets() + " >" + out + " 2>" + err + " </dev/null";
    Ran r;
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, and WEXITSTATUS means something only when WIFEXITED
    // holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::string& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

}  // namespace

// Both runs use the same seed and thread count, and their output is compared byte for byte, so the
// JSON must not hold anything that varies between runs, such as elapsed time.
TEST(Program, PrintsOneJsonObjectAndRepeatsWithASeed) {
    const std::string args = "--machine fruit --bet 5 --lines 1 --spins 20000 --seed 31 --threads 2 --json";
    const Ran a = run(args);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.err, "");  // no progress when standard error is no terminal
    EXPECT_EQ(a.out.front(), '{');
    EXPECT_NE(a.out.find("\"rtp_ci95\":"), std::string::npos);
    const Ran b = run(args);
    EXPECT_EQ(a.out, b.out);
}

TEST(Program, ABadCommandLineExitsWithItsReason) {
    const Ran r = run("--machine fruit --bet 4 --lines 1 --spins 10");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Fruit's bet button bets 1, 2, 3 or 5 per line, not 4"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos);
    // A caller reading standard output must get nothing at all on a refusal; the reason and the
    // usage go to standard error.
    EXPECT_EQ(r.out, "");
}

TEST(Program, DrawsThePlotsAsPng) {
    testing_support::TempDir dir;
    const Ran r =
        run("--machine animal --bet 10 --lines 3 --spins 50000 --seed 2 --threads 2 --plot-convergence " +
            dir.file("c.png") + " --plot-wins " + dir.file("w.png"));
    ASSERT_EQ(r.status, 0) << r.err;
    const Ran s = run("sessions --machine classic --sessions 40 --seed 2 --plot-fan " + dir.file("f.png"));
    ASSERT_EQ(s.status, 0) << s.err;
    for (const char* name : {"c.png", "w.png", "f.png"}) {
        std::ifstream in(dir.file(name), std::ios::binary);
        // A PNG file begins with the byte 0x89 and then the letters PNG, hence the offset of 1.
        // The zeroed buffer makes a missing or empty file fail the comparison.
        char magic[8] = {};
        in.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name;
    }
}
