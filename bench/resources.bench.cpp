// Resource loading costs: a sprite sheet of 256 frames (plist + 1024 x 1024
// ".pvr.ccz" texture) read from disk into the frame cache, and 1000 bitmap-
// font labels created with their layout.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "engine/BMFont.h"
#include "engine/CompressedFile.h"
#include "engine/FileUtils.h"
#include "engine/LabelBMFont.h"
#include "engine/PngImage.h"
#include "engine/PvrImage.h"
#include "engine/Ref.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

using namespace eng;

namespace {

// The folder is made once, on the first call, and every later call gets the same path, so both
// benchmarks write into one place. mkdtemp fills in the X's of tmpl itself and returns null on
// failure, in which case the path is /tmp/. The closing slash lets callers append a bare file
// name.
std::string benchDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/tovrana_bench_XXXXXX";
        const char* made = mkdtemp(tmpl);
        return std::string(made ? made : "/tmp") + "/";
    }();
    return dir;
}

RgbaImage patterned(uint32_t w, uint32_t h) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    // Alpha is 255 for every pixel below, so the colours are the same premultiplied or not and the
    // flag holds without a conversion.
    img.premultiplied = true;
    img.pixels.resize(size_t(w) * h * 4);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
            // Tiles of flat colour with soft edges, like icon art compresses.
            p[0] = uint8_t((x / 64) * 16);
            // At 1024 pixels the last tile gives 1023 / 64 * 16 = 240, which still fits the byte;
            // a larger image would wrap round.
            p[1] = uint8_t((y / 64) * 16);
            p[2] = uint8_t((x % 64) < 4 || (y % 64) < 4 ? 0 : 200);
            p[3] = 255;
        }
    return img;
}

void writeSheet() {
    const std::string dir = benchDir();
    FileUtils::writeFile(dir + "sheet256.pvr.ccz", packCcz(encodePvrImage(patterned(1024, 1024))));
    std::string plist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (int i = 0; i < 256; ++i) {
        // Sixteen cells of 64 pixels per row: frame 17 has its cell at 64,64 and its 60 x 60
        // picture at 66,66, leaving a 2 pixel margin. The pictures are square, so the frames
        // marked as rotated cover the same area.
        int x = (i % 16) * 64, y = (i / 16) * 64;
        plist += "<key>play2_symbol" + std::to_string(i) + "_normal</key><dict><key>frame</key><string>{{" +
                 std::to_string(x + 2) + "," + std::to_string(y + 2) +
                 "},{60,60}}</string><key>offset</key><string>{0,0}</string><key>rotated</key>" +
                 (i % 7 == 0 ? "<true/>" : "<false/>") +
                 "<key>sourceSize</key><string>{60,60}</string></dict>";
    }
    // The texture name must match the file written above.
    plist +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
        "<string>sheet256.pvr.ccz</string><key>size</key><string>{1024,1024}</string></dict></dict></plist>";
    FileUtils::writeFile(dir + "sheet256.plist", plist);
}

void writeFont() {
    const std::string dir = benchDir();
    std::string fnt =
        "info face=\"bench\" size=26\ncommon lineHeight=30 base=24 scaleW=256 scaleH=32 pages=1\n"
        "page id=0 file=\"font_bench.png\"\nchars count=11\n";
    // Ids 48 to 57 are the digits and 44 is the comma. Digit 9 ends at x = 198 and the comma at
    // 206, inside the 256 x 32 page.
    for (int d = 0; d < 10; ++d)
        fnt += "char id=" + std::to_string(48 + d) + " x=" + std::to_string(d * 20) +
               " y=0 width=18 height=26 xoffset=1 yoffset=2 xadvance=19 page=0\n";
    fnt += "char id=44 x=200 y=0 width=6 height=8 xoffset=0 yoffset=20 xadvance=7 page=0\n";
    FileUtils::writeFile(dir + "font_bench.fnt", fnt);
    FileUtils::writeFile(dir + "font_bench.png", encodePng(patterned(256, 32)));
}

void BM_LoadSheet256(benchmark::State& state) {
    writeSheet();
    const std::string plist = benchDir() + "sheet256.plist";
    for (auto _ : state) {
        // Both caches are emptied inside the timed loop, so every pass loads the sheet anew and
        // the time includes the clearing.
        SpriteFrameCache::instance().removeSpriteFrames();
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::current().drain();
        bool ok = SpriteFrameCache::instance().addSpriteFramesWithFile(plist);
        benchmark::DoNotOptimize(ok);
        if (!ok || SpriteFrameCache::instance().count() != 256) state.SkipWithError("sheet did not load");
    }
    SpriteFrameCache::instance().removeSpriteFrames();
    TextureCache::instance().removeAllTextures();
    AutoreleasePool::current().drain();
}
BENCHMARK(BM_LoadSheet256)->Unit(benchmark::kMillisecond);

void BM_Create1000Labels(benchmark::State& state) {
    writeFont();
    const std::string font = benchDir() + "font_bench.fnt";
    RefPtr<BMFont> keep = BMFont::load(font);  // fonts are cached; labels share one
    // No return is needed: after SkipWithError the loop below runs no passes.
    if (!keep) state.SkipWithError("font did not load");
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            LabelBMFont* label = LabelBMFont::create(std::to_string(1000000 + i * 37), font);
            benchmark::DoNotOptimize(label->getContentSize());
        }
        // Draining after each batch keeps pooled objects from piling up across passes, and its
        // cost is part of the measured time.
        AutoreleasePool::current().drain();
    }
}
BENCHMARK(BM_Create1000Labels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
