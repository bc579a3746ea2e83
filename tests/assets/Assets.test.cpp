// The packaged asset set in the build tree: every logical name the screens use
// resolves to something the engine can load, every named position lies in the
// 480 x 800 design area, and the reel symbols come in all three variants.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "TestSupport.h"
#include "engine/BMFont.h"
#include "engine/CompressedFile.h"
#include "engine/FileUtils.h"
#include "engine/ImageFile.h"
#include "engine/Plist.h"
#include "engine/PngImage.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/SpriteSheetFormat.h"
#include "engine/Value.h"

namespace {

using testing_support::assetDir;

// One row of logical_names.txt. The kind decides which tests look at the row; where is read for
// images only and lists the sheets that may hold the frame, separated by '|'. A row without a
// third word leaves it empty.
struct Entry {
    std::string kind, name, where;
};

// Falls back to the path this source was compiled from, cut at its last "/tests/":
// "/x/tests/assets/Assets.test.cpp" gives "/x".
std::string sourceRoot() {
    std::string s = testing_support::sourceDir();
    if (!s.empty()) return s;
    std::string here = __FILE__;  // .../tests/assets/Assets.test.cpp
    return here.substr(0, here.rfind("/tests/"));
}

// Words are split on white space, so a name can't contain blanks. A file that can't be opened
// gives an empty table, which SetUp() turns into a failure; otherwise the loops over the table
// would pass without checking anything.
std::vector<Entry> readTable() {
    std::vector<Entry> out;
    std::ifstream in(sourceRoot() + "/tests/assets/logical_names.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Entry e;
        ss >> e.kind >> e.name >> e.where;
        out.push_back(e);
    }
    return out;
}

std::string readAll(const std::string& path) {
    std::string s;
    eng::FileUtils::readFile(path, s);
    return s;
}

// Empty pieces in the middle are kept, but an empty string gives no pieces and a separator at the
// very end adds none: "a,,b," gives "a", "" and "b".
std::vector<std::string> split(const std::string& s, char d) {
    std::vector<std::string> out;
    std::string cur;
    std::istringstream in(s);
    while (std::getline(in, cur, d)) out.push_back(cur);
    return out;
}

// Parses "{{x,y},{w,h}}" or "{w,h}" into its numbers.
std::vector<int> numbers(const std::string& s) {
    // Braces and commas are stepped over one character at a time, and strtol's end pointer jumps
    // past each number: "{132,120}" gives 132 and 120. It is for whole numbers only, as "1.5"
    // would come out as 1 and 5.
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        if (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-') {
            char* end = nullptr;
            out.push_back(int(std::strtol(s.c_str() + i, &end, 10)));
            i = size_t(end - s.c_str());
        } else {
            ++i;
        }
    }
    return out;
}

// Loads the name table and the two lookup lists afresh for each test. The tests then follow a
// logical name from the table through the mapping to a frame or file and check what lies there.
class PackagedAssets : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = assetDir();
        // Skipping in SetUp() also skips the test body, so a build without baked assets reports
        // skipped tests, not failed ones.
        if (dir_.empty() || !eng::FileUtils::isFileExist(dir_ + "/ImageFileMapping.plist"))
            GTEST_SKIP() << "no packaged asset set (TOVRANA_ASSETS)";
        table_ = readTable();
        ASSERT_FALSE(table_.empty()) << "tests/assets/logical_names.txt not found";
        mapping_ = plist("ImageFileMapping.plist");
        positions_ = plist("gameitemposition.plist");
    }
    // The pool is drained before the fixture's members are destroyed; the lists the tests still
    // need are held by RefPtr, not by the pool.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }

    eng::RefPtr<eng::Dictionary> plist(const std::string& file) {
        return eng::RefPtr<eng::Dictionary>(eng::parsePlistDictionary(readAll(dir_ + "/" + file), file));
    }
    // Turns a logical name into a frame or file name. Callers take an empty result to mean that
    // the name has no mapping.
    std::string mapped(const std::string& name) { return mapping_->textForKey(name); }

    // Frame name -> where it lies and its original size, for one sheet
    // (cached; the texture's bounds are checked where the texture is read).
    const std::map<std::string, eng::SheetFrameInfo>& frames(const std::string& sheet) {
        auto it = sheets_.find(sheet);
        if (it != sheets_.end()) return it->second;
        // The returned reference stays valid while other sheets are added, because a std::map
        // doesn't move its elements on insertion.
        auto& out = sheets_[sheet];
        std::vector<eng::SheetFrameInfo> infos;
        std::vector<std::string> skipped;
        // The texture isn't read here, so a size of a million by a million stands in for it and
        // keeps the bounds check from dropping frames. The real bounds are tested in
        // EverySheetLoadsWithItsTextureAndHoldsItsFrames.
        eng::readSheetFrames(*plist(sheet + ".plist"), eng::Size(1e6f, 1e6f), infos, skipped);
        for (auto& f : infos) out[f.name] = f;
        return out;
    }

    std::string dir_;
    std::vector<Entry> table_;
    eng::RefPtr<eng::Dictionary> mapping_, positions_;
    std::map<std::string, std::map<std::string, eng::SheetFrameInfo>> sheets_;
};

TEST_F(PackagedAssets, EveryImageIsAFrameOfASheetTheScreenLoads) {
    for (const auto& e : table_) {
        if (e.kind != "image") continue;
        std::string frame = mapped(e.name);
        ASSERT_FALSE(frame.empty()) << e.name << " has no mapping";
        bool found = false;
        // One sheet holding the frame is enough; the others in the list may lack it.
        for (const auto& sheet : split(e.where, '|'))
            if (frames(sheet).count(frame)) found = true;
        EXPECT_TRUE(found) << e.name << " -> " << frame << " is in none of " << e.where;
    }
}

TEST_F(PackagedAssets, EverySheetLoadsWithItsTextureAndHoldsItsFrames) {
    for (const auto& e : table_) {
        if (e.kind != "sheet") continue;
        std::string path = dir_ + "/" + e.name + ".plist";
        eng::RefPtr<eng::Dictionary> d = plist(e.name + ".plist");
        ASSERT_EQ(d->dictionaryForKey("metadata")->textForKey("textureFileName"), e.name + ".pvr.ccz");
        // A CCZ (zlib) around a current-version PVR with the premultiplied flag.
        std::string file = readAll(dir_ + "/" + e.name + ".pvr.ccz"), error;
        std::vector<uint8_t> unpacked;
        ASSERT_TRUE(eng::unpackCcz(file, unpacked, &error)) << e.name << ": " << error;
        const std::string pvr(unpacked.begin(), unpacked.end());
        // The literal contains zero bytes, so its length of 8 is given explicitly; without it the
        // string would end after "CCZ!".
        EXPECT_EQ(file.substr(0, 8), std::string("CCZ!\0\0\0\2", 8)) << e.name;
        // A version 3 PVR header is 52 bytes long. Stopping here on shorter data keeps the fixed
        // offsets below inside the string.
        ASSERT_GE(pvr.size(), 52u) << e.name;
        EXPECT_EQ(pvr.substr(0, 4), "PVR\3") << e.name;
        // The flags follow the four version bytes, lowest byte first, and the bit of value 2 marks
        // premultiplied alpha.
        EXPECT_EQ(pvr[4] & 2, 2) << e.name << ": premultiplied flag not set";
        // In the format its list names (the smallest that keeps it looking the same).
        const std::string format = d->dictionaryForKey("metadata")->textForKey("pixelFormat");
        // The eight bytes at offset 8 are four channel letters followed by the bit count of each
        // channel. RGB565 is 'r', 'g', 'b', 0 and then 5, 6, 5, 0, where the zeros fill the unused
        // fourth channel.
        const std::map<std::string, std::string> header = {
            {"RGBA8888", std::string("rgba\x08\x08\x08\x08", 8)},
            {"RGBA4444", std::string("rgba\x04\x04\x04\x04", 8)},
            {"RGB565", std::string("rgb\0\x05\x06\x05\0", 8)},
            {"A8", std::string("a\0\0\0\x08\0\0\0", 8)}};
        // This has to come before header.at(), which throws for a format the map doesn't hold.
        ASSERT_TRUE(header.count(format)) << e.name << ": pixel format \"" << format << "\"";
        EXPECT_EQ(pvr.substr(8, 8), header.at(format)) << e.name << ": not " << format;
        eng::RgbaImage img;
        ASSERT_TRUE(eng::decodeImageFile(file, img, false, &error)) << e.name << ": " << error;
        EXPECT_TRUE(img.premultiplied) << e.name;
        // Works from the decoded pixels: if a smaller format could hold them exactly, the sheet
        // takes more memory than it needs and the check fails.
        EXPECT_EQ(eng::pixelFormatName(eng::smallestExactFormat(img)), format) << e.name << ": kept larger";
        // Many phones' GPUs take no texture larger than this.
        EXPECT_LE(img.width, 2048u) << e.name;
        EXPECT_LE(img.height, 2048u) << e.name;
        // Premultiplied colour can't exceed its alpha: a pixel with red 200 and alpha 128 is
        // counted. Counting first gives one failure for a sheet instead of one for every bad
        // pixel.
        size_t overflowing = 0;
        for (size_t i = 0; i + 3 < img.pixels.size(); i += 4)
            if (img.pixels[i] > img.pixels[i + 3] || img.pixels[i + 1] > img.pixels[i + 3] ||
                img.pixels[i + 2] > img.pixels[i + 3])
                ++overflowing;
        EXPECT_EQ(overflowing, 0u) << e.name << ": colour above alpha in premultiplied pixels";
        std::vector<eng::SheetFrameInfo> inside;
        std::vector<std::string> outside;
        // The same list is read again, now against the real texture size. A frame that passed the
        // huge size in frames() but not this one makes the counts differ and is named below.
        eng::readSheetFrames(*d, eng::Size(float(img.width), float(img.height)), inside, outside);
        EXPECT_EQ(inside.size(), frames(e.name).size()) << e.name;
        for (const auto& f : outside)
            ADD_FAILURE() << e.name << "/" << f << " lies outside its " << img.width << "x" << img.height
                          << " texture";
        // The engine's own loader takes the sheet and finds its frames by name.
        auto& cache = eng::SpriteFrameCache::instance();
        ASSERT_TRUE(cache.addSpriteFramesWithFile(path)) << path;
        for (const auto& f : frames(e.name)) {
            eng::SpriteFrame* sf = cache.findSpriteFrame(f.first);
            ASSERT_NE(sf, nullptr) << e.name << "/" << f.first;
            EXPECT_EQ(sf->getOriginalSize(), f.second.originalSize) << f.first;
            EXPECT_EQ(sf->getRect().size, f.second.rect.size) << f.first;
        }
        // The cache is shared by the whole process. Taking the sheet out again means that a frame
        // found for the next sheet wasn't left over from this one.
        cache.removeSpriteFramesFromFile(path);
    }
}

TEST_F(PackagedAssets, PlainImagesAreReadablePngFiles) {
    for (const auto& e : table_) {
        // A "file" row names its file directly, while an "imagefile" row goes through the mapping.
        // Other kinds give an empty name and are passed over.
        std::string file = e.kind == "file" ? e.name : e.kind == "imagefile" ? mapped(e.name) : "";
        if (file.empty()) continue;
        eng::RgbaImage img;
        std::string error;
        EXPECT_TRUE(eng::decodePng(readAll(dir_ + "/" + file), img, &error)) << file << ": " << error;
        EXPECT_GT(img.width * img.height, 0u) << file;
        EXPECT_LE(img.width, 2048u) << file;
        EXPECT_LE(img.height, 2048u) << file;
    }
}

TEST_F(PackagedAssets, FontsLoadWithTheCharactersTheScreensShow) {
    for (const auto& e : table_) {
        if (e.kind != "font") continue;
        std::string fnt = mapped(e.name);
        ASSERT_FALSE(fnt.empty()) << e.name << " has no mapping";
        eng::BMFont* font = eng::BMFont::parse(readAll(dir_ + "/" + fnt), dir_ + "/", fnt);
        ASSERT_NE(font, nullptr) << fnt;
        // Glyphs are cut from the page texture, so a font description that parses isn't enough to
        // draw text.
        ASSERT_NE(font->pageTexture(0), nullptr) << fnt;
        EXPECT_GT(font->getLineHeight(), 10) << fnt;
        // Meters, counters and statistics: digits, minus sign, comma; the
        // text font also carries letters.
        for (char c : std::string("0123456789-,:Lv")) {
            // The characters are all ASCII, so the cast gives their code points. A char above 127
            // could be negative and would turn into a huge number.
            const eng::BMGlyph* g = font->glyph(uint32_t(c));
            ASSERT_NE(g, nullptr) << fnt << " lacks '" << c << "'";
            // With an advance of zero the next character would be drawn on top of this one.
            EXPECT_GT(g->xadvance, 0) << fnt << " '" << c << "'";
        }
    }
}

TEST_F(PackagedAssets, SoundsAre16BitPcmWavFiles) {
    for (const auto& e : table_) {
        if (e.kind != "sound") continue;
        std::string file = mapped(e.name);
        ASSERT_FALSE(file.empty()) << e.name << " has no mapping";
        std::string b = readAll(dir_ + "/" + file);
        // The plain WAV header takes 44 bytes, so a longer file has room for samples, and the
        // fixed offsets below stay inside the string.
        ASSERT_GT(b.size(), 44u) << file;
        EXPECT_EQ(b.substr(0, 4), "RIFF") << file;
        EXPECT_EQ(b.substr(8, 8), "WAVEfmt ") << file;
        // This is the low byte of the format tag, where 1 means PCM; the byte at 34 is the low
        // byte of the bits per sample.
        EXPECT_EQ(b[20], 1) << file << " is not PCM";
        EXPECT_EQ(b[34], 16) << file << " is not 16-bit";
        // Finding "data" at 36 also shows that no other chunk lies between the format and the
        // samples.
        EXPECT_EQ(b.substr(36, 4), "data") << file;
    }
}

TEST_F(PackagedAssets, EveryNamedPositionLiesInTheDesignArea) {
    for (const auto& e : table_) {
        if (e.kind != "position") continue;
        std::string v = positions_->textForKey(e.name);
        ASSERT_FALSE(v.empty()) << e.name << " has no position";
        auto parts = split(v, ',');
        ASSERT_EQ(parts.size(), 2u) << e.name << " = " << v;
        double x = std::strtod(parts[0].c_str(), nullptr), y = std::strtod(parts[1].c_str(), nullptr);
        // The borders count as inside, so "0,0" and "480,800" both pass.
        EXPECT_TRUE(x >= 0 && x <= 480 && y >= 0 && y <= 800) << e.name << " = " << v;
    }
}

TEST_F(PackagedAssets, ReelSymbolsOfEveryMachineListComeInThreeVariantsAt132x120) {
    const struct {
        const char* list;
        const char* prefix;
        const char* sheet;
    } machines[] = {{"Classic.plist", "play1_", "play1Icon"},
                    {"Fruit.plist", "play2_", "play2Icon"},
                    {"Animal.plist", "play3_", "play3Icon"},
                    {"Pirates.plist", "play4_", "play4Icon"},
                    {"Menu.plist", "homepage_icon_", "mainIcon"}};
    for (const auto& m : machines) {
        auto names = split(plist(m.list)->textForKey("name"), ',');
        ASSERT_FALSE(names.empty()) << m.list << " has no names";
        bool home = std::string(m.prefix) == "homepage_icon_";
        // A list may name a symbol more than once; the set makes each one be checked once.
        for (const auto& n : std::set<std::string>(names.begin(), names.end()))
            for (const char* v : {"", "_m", "_s"}) {
                if (home && *v) continue;  // the home reels never blur or glow
                // For the animal machine, "play3_" + "lion" + "_s" + "_normal" gives the key
                // "play3_lion_s_normal".
                std::string key = m.prefix + n + v + "_normal";
                std::string frame = mapped(key);
                ASSERT_FALSE(frame.empty()) << key << " has no mapping";
                auto it = frames(m.sheet).find(frame);
                // Both calls return the same cached map, which is what makes comparing the
                // iterator with end() valid.
                ASSERT_NE(it, frames(m.sheet).end()) << frame << " is not in " << m.sheet;
                // The original size is compared, not the rectangle in the sheet, which may be
                // smaller where transparent borders were trimmed.
                EXPECT_EQ(it->second.originalSize, eng::Size(132, 120)) << frame;
            }
    }
}

// The baker sits next to the asset folder in the build tree; two bakes of
// the same inputs give the same bytes.
TEST_F(PackagedAssets, BakingTwiceGivesTheSameBytes) {
    std::string baker = dir_ + "/../tools/baker/tovrana_baker";
    if (!eng::FileUtils::isFileExist(baker)) GTEST_SKIP() << "no baker at " << baker;
    testing_support::TempDir a, b;
    std::string src = sourceRoot() + "/assets";
    for (auto* d : {&a, &b}) {
        std::string cmd = "'" + baker + "' --manifest '" + src + "/bake_manifest.txt' --source '" + src +
                          "' --out '" + d->path() + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    int compared = 0;
    for (const auto& e : table_) {
        std::vector<std::string> files;
        if (e.kind == "sheet") files = {e.name + ".plist", e.name + ".pvr.ccz"};
        if (e.kind == "file") files = {e.name};
        if (e.kind == "font" || e.kind == "sound") files = {mapped(e.name)};
        for (const auto& f : files) {
            std::string x = readAll(a.file(f)), y = readAll(b.file(f));
            // Checked apart from the comparison, because two empty results would count as equal.
            EXPECT_FALSE(x.empty()) << f;
            // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message,
            // which EXPECT_EQ would print.
            EXPECT_TRUE(x == y) << f << " differs between two bakes";
            ++compared;
        }
    }
    // Guards against a table without any rows of these kinds, for which the loop would compare
    // nothing and still pass.
    EXPECT_GT(compared, 0);
}

// Without its font files the bake still writes every file, with a warning,
// and the symbols keep their size.
TEST_F(PackagedAssets, MissingFontFilesDegradeToDrawnArtWithAWarning) {
    std::string baker = dir_ + "/../tools/baker/tovrana_baker";
    if (!eng::FileUtils::isFileExist(baker)) GTEST_SKIP() << "no baker at " << baker;
    testing_support::TempDir out;
    std::string src = sourceRoot() + "/assets", log = out.file("bake.log");
    std::string cmd = "'" + baker + "' --manifest '" + src + "/bake_manifest.txt' --source '" + src +
                      "' --out '" + out.path() +
                      "' --dejavu /nonexistent --emoji /nonexistent/emoji.ttf > '" + log + "' 2>&1";
    // A missing font must not fail the bake: the exit code stays 0, and only the log shows what
    // was replaced.
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::string said = readAll(log);
    EXPECT_NE(said.find("warning: emoji font /nonexistent/emoji.ttf missing"), std::string::npos) << said;
    EXPECT_NE(said.find("warning: font /nonexistent/DejaVuSans-Bold.ttf missing"), std::string::npos) << said;
    for (const auto& e : table_) {
        std::vector<std::string> files;
        if (e.kind == "sheet") files = {e.name + ".pvr.ccz"};
        if (e.kind == "file") files = {e.name};
        if (e.kind == "font" || e.kind == "sound") files = {mapped(e.name)};
        for (const auto& f : files) EXPECT_TRUE(eng::FileUtils::isFileExist(out.file(f))) << f;
    }
    eng::RefPtr<eng::Dictionary> icons(
        eng::parsePlistDictionary(readAll(out.file("play3Icon.plist")), "play3Icon.plist"));
    // Reads the size from the freshly baked list, not from the packaged one: a sourceSize of
    // "{132,120}" gives the two numbers checked below.
    auto n = numbers(icons->dictionaryForKey("frames")
                         ->dictionaryForKey("play3_lion_s_normal.png")
                         ->textForKey("sourceSize"));
    ASSERT_EQ(n.size(), 2u);
    EXPECT_EQ(n[0], 132);
    EXPECT_EQ(n[1], 120);
}

// The preview reads the packaged set back: every sheet loads and gets its
// contact sheet, without a warning. (The screens are pictured by the game.)
TEST_F(PackagedAssets, PreviewDrawsEverySheetFromThePackagedSetWithoutAWarning) {
    std::string baker = dir_ + "/../tools/baker/tovrana_baker";
    if (!eng::FileUtils::isFileExist(baker)) GTEST_SKIP() << "no baker at " << baker;
    testing_support::TempDir out;
    std::string log = out.file("preview.log");
    std::string cmd =
        "'" + baker + "' --preview '" + dir_ + "' --out '" + out.path() + "' > '" + log + "' 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd << "\n" << readAll(log);
    std::string said = readAll(log);
    // The exit code alone doesn't settle it, so the captured output is also searched for the
    // messages that would report trouble.
    EXPECT_EQ(said.find("warning"), std::string::npos) << said;
    EXPECT_EQ(said.find("preview: no"), std::string::npos) << said;
    EXPECT_EQ(said.find("does not load"), std::string::npos) << said;
    for (const auto& e : table_) {
        if (e.kind != "sheet") continue;
        // The output folder starts out empty, so a picture found here was drawn by this run.
        EXPECT_TRUE(eng::FileUtils::isFileExist(out.file("sheet_" + e.name + ".png"))) << e.name;
    }
}

}  // namespace
