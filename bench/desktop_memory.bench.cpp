// Peak memory of the desktop program while it runs a screen: the tovrana
// program as a child process on a short script (two seconds of the first
// screens, a tap, a screenshot and a scene dump), headless and in its window.
// The window needs a display; without one it runs under xvfb-run when that is
// installed. Reports the child's peak resident set size in MB (peak_rss_MB).
// Goal: at most 100 MB in the window. BM_PeakMemoryWindow lets the program
// choose its renderer (under Xvfb: SDL's software one, as the display's GL is
// emulated); BM_PeakMemoryWindowGpu asks for the GPU renderers, which there
// means Mesa's software GL, to show what that costs.
//
// BM_TextureMemory: the texture memory of the whole baked set (every sheet
// and image decoded, whole_set_MB; goal 40 MB) and the most the texture cache
// holds at once on any screen of the menu walk and the machine pictures
// (dumped by the program at each of their steps, most_at_once_MB; goal 24 MB).
//
// "bench_desktop_memory --peak-rss-of PROGRAM ARGS..." runs one program and
// prints its peak resident set size in kB (used to measure inside xvfb-run).
#include <benchmark/benchmark.h>
#include <cjson/cJSON.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/RgbaImage.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

// Set by the desktop build; empty when the desktop program is not built.
#ifndef TOVRANA_DESKTOP_EXE
#define TOVRANA_DESKTOP_EXE ""
#endif
#ifndef TOVRANA_SOURCE
#define TOVRANA_SOURCE ""
#endif

namespace {

// Runs argv with its output thrown away; its peak RSS in kB, or -1 when it
// could not run or did not exit with 0.
long peakRssOf(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (FILE* null = std::fopen("/dev/null", "w")) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
        }
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

std::string selfPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// A folder for one run's script, data and output; removed with the object.
struct RunDir {
    RunDir() {
        char tmpl[] = "/tmp/tovrana-memory-XXXXXX";
        if (mkdtemp(tmpl)) path = tmpl;
    }
    ~RunDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::vector<std::string> programArgs(const RunDir& dir, bool headless, const char* renderer = nullptr) {
    const std::string script = dir.path + "/screen.script";
    std::ofstream(script) << "wait 2\n"
                             "tap 240 400\n"
                             "frames 2\n"
                             "screenshot screen.png\n"
                             "dump screen.json\n"
                             "quit\n";
    std::vector<std::string> args = {TOVRANA_DESKTOP_EXE};
    if (headless) args.push_back("--headless");
    if (renderer) args.insert(args.end(), {"--renderer", renderer});
    for (const char* a : {"--assets", TOVRANA_ASSETS}) args.push_back(a);
    args.insert(args.end(), {"--data-dir", dir.path + "/data", "--shots", dir.path, "--script", script});
    return args;
}

void report(benchmark::State& state, long kb) {
    if (!*TOVRANA_DESKTOP_EXE) {
        state.SkipWithError("the desktop program is not built");
    } else if (kb < 0) {
        state.SkipWithError("the program did not run to its end");
    } else {
        state.counters["peak_rss_MB"] = double(kb) / 1024.0;
    }
}

void BM_PeakMemoryHeadless(benchmark::State& state) {
    long kb = -1;
    for (auto _ : state) {
        RunDir dir;
        kb = peakRssOf(programArgs(dir, true));
    }
    report(state, kb);
}

void peakMemoryWindow(benchmark::State& state, const char* renderer) {
    const char* display = std::getenv("DISPLAY");
    const bool xvfb = std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
    if (!(display && *display) && !xvfb) {
        for (auto _ : state) {
        }
        state.SkipWithError("no display and no xvfb-run");
        return;
    }
    long kb = -1;
    for (auto _ : state) {
        RunDir dir;
        std::vector<std::string> args = programArgs(dir, false, renderer);
        if (display && *display) {
            kb = peakRssOf(args);
            continue;
        }
        // Inside xvfb-run this program measures the window alone, not the X server.
        std::string command = "xvfb-run -a -s '-screen 0 800x900x24' '" + selfPath() + "' --peak-rss-of";
        for (const std::string& a : args) command += " '" + a + "'";
        kb = -1;
        if (FILE* p = popen(command.c_str(), "r")) {
            if (std::fscanf(p, "%ld", &kb) != 1) kb = -1;
            if (pclose(p) != 0) kb = -1;
        }
    }
    report(state, kb);
}

void BM_PeakMemoryWindow(benchmark::State& state) {
    peakMemoryWindow(state, nullptr);
}

void BM_PeakMemoryWindowGpu(benchmark::State& state) {
    peakMemoryWindow(state, "gpu");
}

// The largest "textureBytes" of the dumps in dir.
double mostTextureBytesOfDumps(const std::string& dir) {
    double most = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string text;
        if (!eng::FileUtils::readFile(entry.path().string(), text)) continue;
        cJSON* doc = cJSON_Parse(text.c_str());
        const cJSON* bytes = cJSON_GetObjectItemCaseSensitive(doc, "textureBytes");
        if (cJSON_IsNumber(bytes)) most = std::max(most, bytes->valuedouble);
        cJSON_Delete(doc);
    }
    return most;
}

void BM_TextureMemory(benchmark::State& state) {
    double whole = 0, most = -1;
    for (auto _ : state) {
        whole = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(TOVRANA_ASSETS, ec)) {
            const std::string name = entry.path().filename().string();
            const bool image = name.size() > 4 && (name.compare(name.size() - 4, 4, ".png") == 0 ||
                                                   name.find(".pvr") != std::string::npos);
            eng::RgbaImage img;
            if (!image || !eng::loadImageFile(entry.path().string(), img, nullptr)) continue;
            // As a texture keeps it (in the smallest format that holds it).
            eng::RefPtr<eng::Texture2D> texture(eng::Texture2D::createWithImage(std::move(img), name));
            whole += double(texture->getByteSize());
        }
        if (!*TOVRANA_DESKTOP_EXE) continue;
        RunDir dir;
        most = 0;
        for (const char* script : {"/tests/desktop/walk.script", "/desktop/shots/machine_screens.script"}) {
            std::vector<std::string> args = {
                TOVRANA_DESKTOP_EXE, "--headless", "--assets",   TOVRANA_ASSETS,
                "--clock",           "1766620000", "--data-dir", dir.path + "/data",
                "--shots",           dir.path,     "--script",   std::string(TOVRANA_SOURCE) + script};
            if (peakRssOf(args) < 0) most = -1;
        }
        if (most == 0) most = mostTextureBytesOfDumps(dir.path);
    }
    state.counters["whole_set_MB"] = whole / 1e6;
    if (most >= 0) state.counters["most_at_once_MB"] = most / 1e6;
}

BENCHMARK(BM_TextureMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryHeadless)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PeakMemoryWindowGpu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--peak-rss-of") == 0) {
        long kb = peakRssOf(std::vector<std::string>(argv + 2, argv + argc));
        std::printf("%ld\n", kb);
        return kb < 0 ? 1 : 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
