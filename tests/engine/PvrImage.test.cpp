// PVR textures as packers write them, built here byte by byte from the
// published header layouts (current and legacy PVR headers, the CCZ and gzip
// wrappers), decoded through the texture cache to known pixels; damaged and
// unsupported files refused with one log line naming file and reason.
#include "engine/PvrImage.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

using namespace eng;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Appends four bytes, lowest first, as both PVR headers store their numbers: 0x03525650 comes out
// as "PVR" followed by the byte 3.
void le32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
// Appends the low bytes of v, highest first, as the CCZ header needs them: be(s, 2, 2) gives 00
// 02. More than 4 bytes would shift past the width of v.
void be(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(char((v >> (8 * i)) & 0xff));
}

// Current header: version, flags, pixel format (low, high), colour space,
// channel type, height, width, depth, surfaces, faces, MIP levels, metadata.
std::string pvr3(uint32_t formatLow, uint32_t formatHigh, uint32_t flags, uint32_t w, uint32_t h,
                 const std::string& pixels, uint32_t channelType = 0, const std::string& metadata = "") {
    // Thirteen numbers make a 52 byte header. Height goes before width although the parameters
    // come the other way round, and the last number, at offset 48, is the metadata length that
    // tells a reader where the pixels start.
    std::string s;
    for (uint32_t v : {0x03525650u, flags, formatLow, formatHigh, 0u, channelType, h, w, 1u, 1u, 1u, 1u,
                       uint32_t(metadata.size())})
        le32(s, v);
    return s + metadata + pixels;
}

// Legacy header: size 52, height, width, MIP maps, flags (low byte the type),
// data size, bits per pixel, four masks, "PVR!", surfaces.
std::string pvr2(uint32_t flags, uint32_t w, uint32_t h, uint32_t bpp, const std::string& pixels) {
    // Also 13 numbers and 52 bytes, but it opens with its own length, and the magic "PVR!" sits at
    // offset 44. The data size is taken from the pixels passed in, so it matches them.
    std::string s;
    for (uint32_t v : {52u, h, w, 0u, flags, uint32_t(pixels.size()), bpp, 0u, 0u, 0u, 0u, 0x21525650u, 1u})
        le32(s, v);
    return s + pixels;
}

std::string zlibOf(const std::string& data) {
    // compressBound gives the worst case to allocate. compress then sets n to the length it used,
    // and the resize drops the unused rest, which would otherwise trail the stream as zero bytes.
    uLongf n = compressBound(uLong(data.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(data.data()),
             uLong(data.size()));
    z.resize(n);
    return z;
}

// "CCZ!", compression type, version, reserved, unpacked size (big-endian).
std::string ccz(const std::string& payload, uint16_t type = 0, uint32_t size = UINT32_MAX,
                const char* magic = "CCZ!") {
    // The header is 16 bytes: 4 of magic, 2 of type, 2 of version, 4 reserved and 4 of size.
    // UINT32_MAX for the size stands for the payload's true length; another value is written as it
    // is, so a test can declare a wrong one.
    std::string s = magic;
    be(s, type, 2);
    be(s, 2, 2);
    be(s, 0, 4);
    be(s, size == UINT32_MAX ? uint32_t(payload.size()) : size, 4);
    // Type 3 stores the payload as it is. Other types get a zlib stream, even type 1, so that case
    // has to be refused by its type number.
    return s + (type == 3 ? payload : zlibOf(payload));
}

std::string gzipOf(const std::string& data) {
    z_stream z;
    // zlib reads the allocator fields in deflateInit2; zero there selects its default allocators.
    std::memset(&z, 0, sizeof z);
    // Window bits of 31 are 15, the largest window, plus 16, which asks zlib for a gzip header and
    // trailer instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(data.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = uInt(out.size());
    // One call finishes the stream because the buffer holds at least deflateBound bytes.
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string words16(std::initializer_list<uint16_t> v) {
    std::string s;
    for (uint16_t w : v) s.push_back(char(w & 0xff)), s.push_back(char(w >> 8));
    return s;
}
// Takes int so that values above 127 can be listed without a narrowing error.
std::string bytes(std::initializer_list<int> v) {
    std::string s;
    for (int b : v) s.push_back(char(b));
    return s;
}
// Packs up to four letters with the first in the lowest byte: "rgba" gives 0x61626772, and "rgb"
// leaves the top byte 0. The bit counts of a format use the same order, so 0x00050605 means 5 red,
// 6 green and 5 blue.
uint32_t chars(const char* c) {
    uint32_t v = 0;
    for (int i = 0; i < 4 && c[i]; ++i) v |= uint32_t(uint8_t(c[i])) << (8 * i);
    return v;
}

// One pixel format: the same 3 x 2 pattern stored in it, and what it reads as.
struct Format {
    const char* name;
    uint32_t channels, bits;  // current header
    uint32_t legacyType;      // the legacy header's pixel type
    uint32_t bpp;
    std::string pixels;
    std::vector<uint8_t> want;  // 6 RGBA pixels, rows top to bottom
};

// Later tests pick entries by index, 0 for RGBA8888 and 4 for A8, so the order matters. Narrow
// channels widen by repeating their high bits: the 4 bit value 8 reads as 0x88 = 136, the 5 bit 16
// as 132 and the 6 bit 32 as 130. Formats without alpha read as 255 there.
const std::vector<Format>& formats() {
    // clang-format off
    static const std::vector<Format> all = {
        {"RGBA8888", chars("rgba"), 0x08080808, 0x12, 32,
         bytes({255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,  10, 20, 30, 40,  1, 2, 3, 4,  200, 100, 50, 25}),
         {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,  10, 20, 30, 40,  1, 2, 3, 4,  200, 100, 50, 25}},
        // r g b a in the high to low nibbles.
        {"RGBA4444", chars("rgba"), 0x04040404, 0x10, 16,
         words16({0xF00F, 0x0F08, 0x00F0, 0x1234, 0xFFFF, 0x8C4F}),
         {255, 0, 0, 255,  0, 255, 0, 136,  0, 0, 255, 0,  17, 34, 51, 68,  255, 255, 255, 255,  136, 204, 68, 255}},
        // 5 5 5 bits of colour, the lowest bit alpha.
        {"RGBA5551", chars("rgba"), 0x01050505, 0x11, 16,
         words16({0xF801, 0x07C1, 0x003E, 0x0000, 0x8421, 0xFFFF}),
         {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 0,  0, 0, 0, 0,  132, 132, 132, 255,  255, 255, 255, 255}},
        {"RGB565", chars("rgb"), 0x00050605, 0x13, 16,
         words16({0xF800, 0x07E0, 0x001F, 0x0000, 0x8410, 0xFFFF}),
         {255, 0, 0, 255,  0, 255, 0, 255,  0, 0, 255, 255,  0, 0, 0, 255,  132, 130, 132, 255,  255, 255, 255, 255}},
        {"A8", chars("a"), 0x00000008, 0x1B, 8,
         bytes({0, 64, 128, 192, 255, 1}),
         {255, 255, 255, 0,  255, 255, 255, 64,  255, 255, 255, 128,  255, 255, 255, 192,  255, 255, 255, 255,
          255, 255, 255, 1}},
        {"LA88", chars("la"), 0x00000808, 0x17, 16,
         bytes({0, 255,  255, 0,  100, 50,  7, 9,  200, 200,  33, 255}),
         {0, 0, 0, 255,  255, 255, 255, 0,  100, 100, 100, 50,  7, 7, 7, 9,  200, 200, 200, 200,  33, 33, 33, 255}},
        {"BGRA8888", chars("bgra"), 0x08080808, 0x1A, 32,
         bytes({0, 0, 255, 255,  0, 255, 0, 128,  255, 0, 0, 0,  30, 20, 10, 40,  3, 2, 1, 4,  50, 100, 200, 25}),
         {255, 0, 0, 255,  0, 255, 0, 128,  0, 0, 255, 0,  10, 20, 30, 40,  1, 2, 3, 4,  200, 100, 50, 25}},
    };
    // clang-format on
    return all;
}

class PvrTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::instance().reset();
        FileUtils::instance().addSearchPath(dir.path() + "/");
    }
    void TearDown() override {
        // The declaration is static and outlives a test, so it is put back for the next one.
        Texture2D::setPvrImagesHavePremultipliedAlpha(false);
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        AutoreleasePool::current().drain();
    }
    // Drops a texture cached under this name before loading, so the result comes from the content
    // just written. Returns null when the file is refused.
    Texture2D* load(const std::string& name, const std::string& content) {
        FileUtils::writeFile(dir.file(name), content);
        TextureCache::instance().removeTextureForKey(name);
        return TextureCache::instance().addImage(name);
    }
    TempDir dir;
    LogCapture logs;
};

}  // namespace

TEST_F(PvrTextureTest, EveryPixelFormatInBothHeadersAndEveryWrapperDecodesToTheKnownPattern) {
    for (const Format& f : formats()) {
        // The same six pixels travel through both headers, bare, zlib-packed, gzipped and stored.
        // Metadata of 15 and 9 bytes puts the pixels at offsets 67 and 61, which are not multiples
        // of 4, and the bytes "tail" after the pixels must be ignored.
        std::vector<std::pair<std::string, std::string>> files = {
            {"v3.pvr", pvr3(f.channels, f.bits, 0, 3, 2, f.pixels)},
            {"v3.pvr.ccz", ccz(pvr3(f.channels, f.bits, 0, 3, 2, f.pixels))},
            {"v3.pvr.gz", gzipOf(pvr3(f.channels, f.bits, 0, 3, 2, f.pixels))},
            {"v3-stored.pvr.ccz", ccz(pvr3(f.channels, f.bits, 0, 3, 2, f.pixels), 3)},
            {"v3-meta.pvr", pvr3(f.channels, f.bits, 0, 3, 2, f.pixels, 0, std::string(15, 'm'))},
            {"v3-meta.pvr.ccz",
             ccz(pvr3(f.channels, f.bits, 0, 3, 2, f.pixels + "tail", 0, std::string(9, 'm')))},
            {"v2.pvr", pvr2(f.legacyType, 3, 2, f.bpp, f.pixels)},
            {"v2.pvr.ccz", ccz(pvr2(f.legacyType, 3, 2, f.bpp, f.pixels))},
        };
        for (const auto& file : files) {
            std::string name = std::string(f.name) + "-" + file.first;
            Texture2D* t = load(name, file.second);
            ASSERT_NE(t, nullptr) << name << ": " << (logs.lines().empty() ? "" : logs.lines().back());
            EXPECT_EQ(t->getPixelsWide(), 3u) << name;
            EXPECT_EQ(t->getPixelsHigh(), 2u) << name;
            EXPECT_EQ(t->getPixels(), f.want) << name;
            EXPECT_FALSE(t->hasPremultipliedAlpha()) << name;
        }
    }
    EXPECT_TRUE(logs.lines().empty());
}

TEST_F(PvrTextureTest, ALegacyHeaderMarkedUpsideDownIsTurnedRightWayUp) {
    const std::string rows = bytes({1, 2, 3, 4, 5, 6, 7, 8});  // two rows of one RGBA pixel
    for (const char* name : {"flipped.pvr", "flipped.pvr.ccz"}) {
        // Bit 0x10000 marks the image as upside down, next to the pixel type 0x12 in the low byte.
        // The two rows must come back swapped.
        std::string file = pvr2(0x12 | 0x10000, 1, 2, 32, rows);
        Texture2D* t = load(name, std::string(name).find("ccz") != std::string::npos ? ccz(file) : file);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->getPixels(), (std::vector<uint8_t>{5, 6, 7, 8, 1, 2, 3, 4})) << name;
    }
}

// The header's flag says premultiplied; without it (legacy headers have none)
// the launch's declaration decides. PNG files are never premultiplied.
TEST_F(PvrTextureTest, PremultipliedFlagAndTheDeclarationDecideTheAlphaForm) {
    // A8 shows the difference plainly: its second pixel has alpha 64, so its colour reads as white
    // 255 when straight and as 255 x 64 / 255 = 64 when premultiplied.
    const Format& a8 = formats()[4];
    struct Case {
        const char* name;
        std::string content;
        bool declared, want;
    } cases[] = {
        {"flag.pvr", pvr3(a8.channels, a8.bits, 2, 3, 2, a8.pixels), false, true},
        {"noflag.pvr", pvr3(a8.channels, a8.bits, 0, 3, 2, a8.pixels), false, false},
        {"noflag-declared.pvr", pvr3(a8.channels, a8.bits, 0, 3, 2, a8.pixels), true, true},
        {"legacy.pvr.ccz", ccz(pvr2(0x1B, 3, 2, 8, a8.pixels)), false, false},
        {"legacy-declared.pvr.ccz", ccz(pvr2(0x1B, 3, 2, 8, a8.pixels)), true, true},
    };
    for (const auto& c : cases) {
        // Set before the load, since the pixels are expanded in the form that this decides.
        Texture2D::setPvrImagesHavePremultipliedAlpha(c.declared);
        Texture2D* t = load(c.name, c.content);
        ASSERT_NE(t, nullptr) << c.name;
        EXPECT_EQ(t->hasPremultipliedAlpha(), c.want) << c.name;
        // Alpha alone reads as white, in the form the texture is flagged with.
        EXPECT_EQ(t->getPixels()[4 * 1], c.want ? 64 : 255) << c.name;
        EXPECT_EQ(t->getPixels()[4 * 1 + 3], 64) << c.name;
    }
}

TEST_F(PvrTextureTest, DamagedOrUnsupportedTexturesAreRefusedWithOneLineNamingFileAndReason) {
    const Format& rgba = formats()[0];
    // A header of 52 bytes and 6 pixels of 4 bytes, 76 in all; the damaged cases below are mostly
    // cut or altered from it.
    const std::string good = pvr3(rgba.channels, rgba.bits, 0, 3, 2, rgba.pixels);
    const std::string goodCcz = ccz(good);
    // Each text in why must appear in the log, so a case has to fail at the intended check.
    // Cutting good to 60 bytes before packing leaves a sound CCZ around 8 of 24 pixel bytes. The
    // metadata case replaces the last header number with 255 and ends there. The bad stream keeps
    // 18 bytes, the CCZ header and the 2 byte zlib header, so the failure falls in the compressed
    // data itself.
    struct Case {
        const char* name;
        std::string content;
        const char* why;
    } cases[] = {
        {"pvrtc.pvr.ccz", ccz(pvr3(3, 0, 0, 8, 8, std::string(32, 'x'))),
         "compressed pixel format PVRTC 4bpp RGBA"},
        {"etc1.pvr", pvr3(6, 0, 0, 4, 4, std::string(8, 'x')), "compressed pixel format ETC1"},
        {"pvrtc-legacy.pvr", pvr2(0x19, 8, 8, 4, std::string(32, 'x')), "compressed pixel format PVRTC"},
        {"dxt-legacy.pvr", pvr2(0x20, 4, 4, 4, std::string(8, 'x')), "compressed pixel format DXT"},
        {"unknown-id.pvr", pvr3(9999, 0, 0, 1, 1, "xxxx"), "unknown pixel format 9999"},
        {"unknown-channels.pvr", pvr3(chars("rgzq"), 0x08080808, 0, 1, 1, "xxxx"), "unknown pixel format"},
        {"unknown-legacy.pvr", pvr2(0x05, 1, 1, 16, "xx"), "unknown legacy pixel type 0x05"},
        {"float.pvr", pvr3(rgba.channels, rgba.bits, 0, 3, 2, rgba.pixels, 12), "channel type 12"},
        {"twiddled.pvr", pvr2(0x12 | 0x200, 3, 2, 32, rgba.pixels), "twiddled"},
        {"big-endian.pvr", "\x03\x52\x56\x50" + good.substr(4), "big-endian"},
        {"short-pixels.pvr", good.substr(0, good.size() - 1), "truncated pixel data (23 of 24 bytes)"},
        {"short-pixels.pvr.ccz", ccz(good.substr(0, 60)), "truncated pixel data"},
        {"short-metadata.pvr",
         pvr3(rgba.channels, rgba.bits, 0, 3, 2, "").substr(0, 48) + std::string("\xff\0\0\0", 4),
         "truncated metadata"},
        {"huge.pvr", pvr3(rgba.channels, rgba.bits, 0, 100000, 1, rgba.pixels), "size 100000x1 out of range"},
        {"empty-size.pvr", pvr3(rgba.channels, rgba.bits, 0, 0, 2, rgba.pixels), "size 0x2 out of range"},
        {"cut-stream.pvr.ccz", goodCcz.substr(0, goodCcz.size() - 8), "truncated compressed data"},
        {"bad-stream.pvr.ccz", goodCcz.substr(0, 18) + std::string(20, '\x55'), "damaged compressed data"},
        {"wrong-size.pvr.ccz", ccz(good, 0, uint32_t(good.size() + 10)), "unpacks to"},
        {"claims-4g.pvr.ccz", ccz(good, 0, 0xFFFFFFF0u), "more than any texture"},
        {"bzip2.pvr.ccz", ccz(good, 1), "bzip2"},
        {"encrypted.pvr.ccz", ccz(good, 0, UINT32_MAX, "CCZp"), "encrypted"},
        {"cut-header.pvr.ccz", goodCcz.substr(0, 10), "truncated CCZ header"},
        {"not-pvr.pvr.ccz", ccz("just some text that is no image at all, long enough to pass 52 bytes"),
         "CCZ file holds no PVR image"},
        {"cut-gzip.pvr.gz", gzipOf(good).substr(0, 20), "truncated compressed data"},
        {"garbage.pvr", "PVR but not really", "unknown image format"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so the single line counted below belongs to this file.
        logs.clear();
        EXPECT_EQ(load(c.name, c.content), nullptr) << c.name;
        EXPECT_EQ(logs.lines().size(), 1u) << c.name;
        EXPECT_EQ(logs.count(c.name), 1u) << c.name;
        EXPECT_TRUE(logs.contains(c.why))
            << c.name << " logged: " << (logs.lines().empty() ? "" : logs.lines()[0]);
    }
    // A sprite of such a file is empty, never null.
    logs.clear();
    // The first case left this file in the folder, so the sprite meets a refused texture rather
    // than a missing file.
    Sprite* s = Sprite::create("pvrtc.pvr.ccz");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size());
    EXPECT_EQ(s->getTexture(), nullptr);
}

// Sheets baked in the smaller formats: each written, read back to the same
// pixels, and kept by the texture in that format (2 or 1 bytes a pixel); a
// pixel the format cannot hold keeps the texture in RGBA8888.
TEST(PackedTextures, SmallerFormatsRoundTripAndAreKeptSmall) {
    auto image = [](std::vector<uint8_t> px, bool premultiplied) {
        RgbaImage img;
        img.width = uint32_t(px.size() / 4);
        img.height = 1;
        img.premultiplied = premultiplied;
        img.pixels = std::move(px);
        return img;
    };
    // The pixels are chosen to fit their format exactly. RGBA4444 needs multiples of 17, such as
    // 34 = 0x22, and the 18 in the last case breaks that. RGB565 needs full alpha and widened
    // values, such as green 4 and blue 8 for a lowest bit. A8 needs four equal channels when
    // premultiplied, or white with any alpha when straight.
    struct Case {
        const char* name;
        RgbaImage img;
        PixelFormat format;
    } cases[] = {
        {"4444", image({0, 0, 0, 0, 17, 34, 51, 68, 255, 255, 255, 255}, true), PixelFormat::RGBA4444},
        {"565",
         image({0, 0, 0, 255, 255, 4, 8, 255, widenChannel(9, 5), widenChannel(40, 6), 255, 255}, false),
         PixelFormat::RGB565},
        {"a8 premultiplied", image({0, 0, 0, 0, 90, 90, 90, 90, 255, 255, 255, 255}, true), PixelFormat::A8},
        {"a8 straight", image({255, 255, 255, 0, 255, 255, 255, 90}, false), PixelFormat::A8},
        {"8888", image({0, 0, 0, 0, 18, 34, 51, 68}, true), PixelFormat::RGBA8888},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(smallestExactFormat(c.img), c.format) << c.name;
        const std::string pvr = encodePvrImage(c.img, c.format);
        ASSERT_FALSE(pvr.empty()) << c.name;
        RgbaImage back;
        std::string why;
        // The declaration is passed as false, so the premultiplied form can come back only from
        // the flag written into the header.
        ASSERT_TRUE(decodePvrImage(pvr, back, false, &why)) << c.name << ": " << why;
        EXPECT_EQ(back.pixels, c.img.pixels) << c.name;
        EXPECT_EQ(back.premultiplied, c.img.premultiplied) << c.name;
        RefPtr<Texture2D> t(Texture2D::createWithImage(back, c.name));
        EXPECT_EQ(t->getPixelFormat(), c.format) << c.name;
        // A quarter of the RGBA bytes is the pixel count: the first case has 12 / 4 = 3 pixels,
        // which take 6 bytes at 2 each.
        EXPECT_EQ(t->getByteSize(), c.img.pixels.size() / 4 * bytesPerPixel(c.format)) << c.name;
        // Reading the texture widens the packed pixels to RGBA again, without loss.
        EXPECT_EQ(t->getPixels(), c.img.pixels) << c.name;
    }
    // A format that cannot hold the pixels writes nothing.
    EXPECT_TRUE(encodePvrImage(cases[4].img, PixelFormat::RGBA4444).empty());
}
