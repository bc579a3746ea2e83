/*
 * Reads the PNG files one by one, shrinks each by averaging and keeps the tiles in memory until
 * the largest width and height are known. Those two sizes fix a uniform grid, into which the tiles
 * are copied row by row before the sheet is encoded and written. The first failure returns its
 * reason and leaves the output unwritten.
 */
#include "desktop/script/ContactSheet.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/PngImage.h"

namespace desktop {

namespace {
constexpr uint32_t kGap = 6;
constexpr uint8_t kBackground[4] = {24, 24, 32, 255};

// The mean of each shrink × shrink block.
eng::RgbaImage shrunk(const eng::RgbaImage& in, uint32_t f) {
    // Integer division drops a rest at the right and bottom edges: a width of 1135 with f = 4
    // gives 283 and leaves out 3 columns. f must not be zero.
    eng::RgbaImage out;
    out.width = in.width / f;
    out.height = in.height / f;
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    for (uint32_t y = 0; y < out.height; ++y)
        for (uint32_t x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                uint32_t sum = 0;
                for (uint32_t dy = 0; dy < f; ++dy)
                    for (uint32_t dx = 0; dx < f; ++dx)
                        sum += in.pixels[((size_t(y) * f + dy) * in.width + x * f + dx) * 4 + c];
                out.pixels[(size_t(y) * out.width + x) * 4 + c] = uint8_t(sum / (f * f));
            }
    return out;
}
}  // namespace

std::string writeContactSheet(const std::vector<std::string>& pngFiles, const std::string& out, int shrink,
                              int perRow) {
    if (pngFiles.empty()) return "no screenshots to put on a contact sheet";
    // Clamped to 1 because both are divisors further down.
    const uint32_t f = uint32_t(std::max(1, shrink)), columns = uint32_t(std::max(1, perRow));
    std::vector<eng::RgbaImage> tiles;
    uint32_t tileW = 0, tileH = 0;
    for (const std::string& file : pngFiles) {
        std::string bytes, why;
        eng::RgbaImage img;
        if (!eng::FileUtils::readFile(file, bytes) || !eng::decodePng(bytes, img, &why))
            return "cannot read \"" + file + "\"" + (why.empty() ? "" : ": " + why);
        tiles.push_back(shrunk(img, f));
        tileW = std::max(tileW, tiles.back().width);
        tileH = std::max(tileH, tiles.back().height);
    }
    // Rounds up: 7 tiles in 6 columns give (7 + 5) / 6 = 2 rows.
    const uint32_t rows = uint32_t((tiles.size() + columns - 1) / columns);
    const uint32_t cols = std::min<uint32_t>(columns, uint32_t(tiles.size()));
    eng::RgbaImage sheet;
    sheet.width = cols * (tileW + kGap) + kGap;
    sheet.height = rows * (tileH + kGap) + kGap;
    // Tested before the pixel buffer is sized, so an oversized sheet is refused without allocating
    // it.
    if (sheet.width > eng::kMaxTextureSide || sheet.height > eng::kMaxTextureSide)
        return "too many screenshots for one contact sheet";
    sheet.pixels.resize(size_t(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < sheet.pixels.size(); ++i) sheet.pixels[i] = kBackground[i % 4];
    for (size_t k = 0; k < tiles.size(); ++k) {
        const eng::RgbaImage& t = tiles[k];
        // Tile 7 in 6 columns lands in column 1 of row 1, both counted from 0. A tile smaller than
        // the cell sits at its top left, with background around it.
        const uint32_t ox = kGap + uint32_t(k % columns) * (tileW + kGap);
        const uint32_t oy = kGap + uint32_t(k / columns) * (tileH + kGap);
        for (uint32_t y = 0; y < t.height; ++y)
            std::copy_n(&t.pixels[size_t(y) * t.width * 4], size_t(t.width) * 4,
                        &sheet.pixels[((size_t(oy) + y) * sheet.width + ox) * 4]);
    }
    std::string png = eng::encodePng(sheet);
    if (png.empty() || !eng::FileUtils::writeFileAtomic(out, png)) return "cannot write \"" + out + "\"";
    return "";
}

}  // namespace desktop
