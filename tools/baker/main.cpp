// tovrana_baker: draws the packaged asset set from code.
//
//   tovrana_baker --manifest assets/bake_manifest.txt --source assets
//                 --out build/assets [--stamp build/assets/.baked] [--jobs N]
//                 [--dejavu DIR] [--emoji FILE]
//   tovrana_baker --preview build/assets --out build/preview
//   tovrana_baker --icons build/icons [--stamp build/icons/.baked]
//
// The manifest lists the sheets with their logical images, the plain image
// files, the bitmap fonts and the sound cues; the source folder holds the
// position table and the machine property lists the art is laid out from.
// The same inputs always give the same bytes. The preview mode reads a baked
// set back and draws its contact sheets and screens (Preview.h); the icons
// mode draws the program's menu icon at the hicolor theme's sizes (Icon.h).
#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BitmapFont.h"
#include "Buttons.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "Icon.h"
#include "Layout.h"
#include "Paytable.h"
#include "Preview.h"
#include "Screens.h"
#include "Sheet.h"
#include "Sound.h"
#include "Symbols.h"
#include "Widgets.h"

// Fontconfig keeps its caches for the life of the process, and cairo's font
// code is not built for the thread sanitizer: neither is ours to report.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libcairo.so\ncalled_from_lib:libfontconfig.so\ncalled_from_lib:libfreetype.so\n";
}

namespace {

using baker::Canvas;

struct Manifest {
    std::vector<std::pair<std::string, std::vector<std::string>>> sheets;
    std::vector<std::string> files, fonts, sounds;
};

bool readManifest(const std::string& path, Manifest& m) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "baker: cannot read manifest %s\n", path.c_str());
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ss(line);
        std::string a, b;
        ss >> a >> b;
        if (a.empty() || a[0] == '#') continue;
        bool indented = !line.empty() && (line[0] == ' ' || line[0] == '\t');
        if (indented && b.empty()) {
            if (m.sheets.empty()) {
                std::fprintf(stderr, "baker: %s:%d: image outside a sheet\n", path.c_str(), lineNo);
                return false;
            }
            m.sheets.back().second.push_back(a);
        } else if (a == "sheet" && !b.empty()) {
            m.sheets.push_back({b, {}});
        } else if (a == "file" && !b.empty()) {
            m.files.push_back(b);
        } else if (a == "font" && !b.empty()) {
            m.fonts.push_back(b);
        } else if ((a == "sound" || a == "music") && !b.empty()) {
            m.sounds.push_back(b);
        } else {
            std::fprintf(stderr, "baker: %s:%d: cannot read \"%s\"\n", path.c_str(), lineNo, line.c_str());
            return false;
        }
    }
    return true;
}

// Any logical image; an unknown name gets a labelled placeholder tile.
std::unique_ptr<Canvas> drawImage(const std::string& name) {
    std::function<std::unique_ptr<Canvas>(const std::string&)> groups[] = {
        baker::drawSymbol, baker::drawButton, baker::drawWidget,
        baker::drawScreen, baker::drawDialog, baker::drawPaytable};
    for (auto& g : groups)
        if (auto c = g(name)) return c;
    baker::warnOnce(("baker: warning: no art for \"" + name + "\"; drawing a placeholder").c_str());
    auto c = std::make_unique<Canvas>(120, 60);
    c->roundRect(1, 1, 118, 58, 10);
    c->fillVertical(1, 59, baker::rgb(120, 120, 130), baker::rgb(60, 60, 70), true);
    c->stroke(baker::rgb(255, 214, 90), 2);
    baker::TextStyle t;
    t.size = 12;
    t.maxWidth = 110;
    c->text(name, 60, 30, t);
    return c;
}

int fontSize(const std::string& name) {
    // "font_digit26" -> 26, "font_books14" -> 14 (drawn a little larger to read well).
    size_t i = name.find_last_not_of("0123456789");
    int n = i + 1 < name.size() ? std::atoi(name.c_str() + i + 1) : 24;
    if (name.find("books") != std::string::npos) n += 4;
    return n > 6 ? n : 24;
}

}  // namespace

int main(int argc, char** argv) {
    std::string manifestPath, source, out, stamp, preview, icons;
    std::string dejavu = "/usr/share/fonts/truetype/dejavu";
    std::string emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& dst) {
            if (i + 1 >= argc) return false;
            dst = argv[++i];
            return true;
        };
        std::string j;
        bool ok = a == "--manifest"  ? value(manifestPath)
                  : a == "--source"  ? value(source)
                  : a == "--out"     ? value(out)
                  : a == "--stamp"   ? value(stamp)
                  : a == "--jobs"    ? value(j)
                  : a == "--dejavu"  ? value(dejavu)
                  : a == "--emoji"   ? value(emoji)
                  : a == "--preview" ? value(preview)
                  : a == "--icons"   ? value(icons)
                                     : false;
        if (!ok) {
            std::fprintf(stderr,
                         "usage: tovrana_baker --manifest FILE --source DIR --out DIR [--stamp FILE] "
                         "[--jobs N] [--dejavu DIR] [--emoji FILE]\n"
                         "       tovrana_baker --preview ASSETDIR --out DIR\n"
                         "       tovrana_baker --icons DIR [--stamp FILE]\n");
            return 2;
        }
        if (!j.empty()) jobs = std::max(1, std::atoi(j.c_str()));
    }
    baker::setFontLocations(dejavu, emoji);
    if (!preview.empty() && !out.empty()) return baker::writePreview(preview, out) ? 0 : 1;
    if (!icons.empty()) {
        if (!baker::writeIcons(icons, "tovrana")) return 1;
        if (!stamp.empty()) std::ofstream(stamp) << "baked\n";
        return 0;
    }
    if (manifestPath.empty() || source.empty() || out.empty()) {
        std::fprintf(stderr, "baker: --manifest, --source and --out are required\n");
        return 2;
    }
    Manifest m;
    if (!readManifest(manifestPath, m)) return 1;
    mkdir(out.c_str(), 0755);
    baker::layout().load(source + "/gameitemposition.plist");

    // The symbol vocabulary of each machine, for paytables without a list.
    std::map<std::string, std::vector<std::string>> vocab;
    for (const auto& s : m.sheets)
        if (s.first.size() == 9 && s.first.compare(5, 4, "Icon") == 0)
            for (const auto& n : s.second) {
                std::string p = s.first.substr(0, 5);
                if (n.size() > 13 && n.compare(n.size() - 7, 7, "_normal") == 0 &&
                    n.compare(n.size() - 9, 2, "_m") != 0 && n.compare(n.size() - 9, 2, "_s") != 0)
                    vocab[p].push_back(n.substr(6, n.size() - 13));
            }
    baker::loadMachineTables(source, vocab);

    std::vector<std::function<bool()>> work;
    for (auto& s : m.sheets)
        work.push_back([&s, &out] {
            std::vector<baker::SheetFrame> frames;
            for (const auto& n : s.second) frames.push_back({n + ".png", drawImage(n)});
            return baker::writeSheet(out, s.first, frames);
        });
    for (auto& f : m.files)
        work.push_back([&f, &out] {
            std::string name = f.size() > 4 ? f.substr(0, f.size() - 4) : f;
            bool ok = drawImage(name)->writeTexturePng(out + "/" + f);
            if (!ok) std::fprintf(stderr, "baker: cannot write %s/%s\n", out.c_str(), f.c_str());
            return ok;
        });
    for (auto& f : m.fonts)
        work.push_back([&f, &out] {
            return baker::bakeBitmapFont(out, f, fontSize(f), f.find("books") != std::string::npos);
        });
    for (auto& s : m.sounds) work.push_back([&s, &out] { return baker::bakeSound(out, s); });

    // Biggest jobs first would be better still; the list order is close enough.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<size_t>(jobs, work.size()); ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < work.size();)
                if (!work[i]()) failed = true;
        });
    for (auto& t : pool) t.join();
    if (failed) return 1;
    if (!stamp.empty()) std::ofstream(stamp) << "baked\n";
    std::printf("baker: %zu sheets, %zu images, %zu fonts, %zu sounds into %s\n", m.sheets.size(),
                m.files.size(), m.fonts.size(), m.sounds.size(), out.c_str());
    return 0;
}
