/*
 * Reads uncompressed PVR images of two header versions into RGBA8888, and writes version 3 ones.
 * Decoding first checks the length and the leading word, then lets the parser for that version
 * fill a common description: size, channel layout, data offset and flags. One pixel loop serves
 * the layouts from there, with a shortcut that reuses the caller's buffer for plain RGBA8888. The
 * output image is assigned only as the last step, so a failure leaves it as it was. Encoding first
 * proves that the chosen format loses nothing, then writes the header and the packed pixels.
 */
#include "engine/PvrImage.h"

#include <cstring>

#include "engine/Log.h"

namespace eng {
namespace {

// Serves two purposes: the length of both headers, and the value a legacy header holds in its
// first word.
constexpr size_t kHeaderSize = 52;
constexpr uint32_t kVersion3 = 0x03525650;         // "PVR" 3 read little-endian
constexpr uint32_t kVersion3Swapped = 0x50565203;  // the same, written big-endian
constexpr uint32_t kLegacyTag = 0x21525650;        // "PVR!"
constexpr uint32_t kFlagPremultiplied = 0x02;
constexpr uint32_t kLegacyTwiddled = 0x200;
constexpr uint32_t kLegacyFlipped = 0x10000;

// The bytes being decoded; owned, when set, holds them and may be taken over.
struct Input {
    const uint8_t* data;
    size_t size;
    // When set, data points into this vector, so changing the vector makes data invalid.
    std::vector<uint8_t>* owned;
};

// Assembles bytes from the highest down, so the result does not depend on the host's byte order:
// 50 56 52 03 gives 0x03525650. The caller must ensure that at + 4 is within size; the 52-byte
// check made beforehand covers the header fields, the last of which starts at 48.
uint32_t get32(const Input& in, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | in.data[at + static_cast<size_t>(i)];
    return v;
}

void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Up to four channels in storage order, each a name ('r', 'g', 'b', 'a',
// 'l' or 'i') and a bit count.
struct Layout {
    char name[4] = {0, 0, 0, 0};
    uint8_t bits[4] = {0, 0, 0, 0};
    int count = 0;
    int totalBits = 0;
};

// Stops at the first zero name and ignores the bit counts after it. "rgb" with 5, 6, 5 gives count
// 3 and totalBits 16.
Layout layoutOf(const char* names, uint8_t b0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0) {
    Layout l;
    const uint8_t bits[4] = {b0, b1, b2, b3};
    for (int i = 0; i < 4 && names[i]; ++i) {
        l.name[i] = names[i];
        l.bits[i] = bits[i];
        l.totalBits += bits[i];
        l.count = i + 1;
    }
    return l;
}

// Channels of 1 to 8 bits filling 1 to 4 whole bytes; known names only.
bool usable(const Layout& l) {
    // An empty layout must be refused here, because its total of 0 bits would pass the
    // multiple-of-8 test and give pixels of 0 bytes.
    if (l.count == 0 || l.totalBits % 8 != 0 || l.totalBits > 32) return false;
    for (int i = 0; i < l.count; ++i) {
        // strchr also matches the terminating zero, but layoutOf never counts a zero name, so only
        // the six letters get through.
        if (l.bits[i] == 0 || l.bits[i] > 8 || !std::strchr("rgbali", l.name[i])) return false;
        if (l.totalBits == 24 && l.bits[i] != 8) return false;  // no packed 24-bit words
    }
    return true;
}

// Must round exactly as widenChannel does: encodePvrImage proves a format lossless with that
// function, while decoding uses this one. With 5 bits, 16 becomes (16 * 255 + 15) / 31 = 132.
uint8_t widen(uint32_t v, int bits) {
    const uint32_t max = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

// The first 16 names are indexed by format id, so their order must not change. Null means the id
// is not known, which gives the caller a different error message.
const char* compressedName(uint32_t id) {
    static const char* const names[] = {"PVRTC 2bpp RGB",
                                        "PVRTC 2bpp RGBA",
                                        "PVRTC 4bpp RGB",
                                        "PVRTC 4bpp RGBA",
                                        "PVRTC-II 2bpp",
                                        "PVRTC-II 4bpp",
                                        "ETC1",
                                        "DXT1/BC1",
                                        "DXT2",
                                        "DXT3/BC2",
                                        "DXT4",
                                        "DXT5/BC3",
                                        "BC4",
                                        "BC5",
                                        "BC6",
                                        "BC7"};
    if (id < sizeof names / sizeof names[0]) return names[id];
    if (id >= 22 && id <= 26) return "ETC2/EAC";
    if (id >= 27 && id <= 50) return "ASTC";
    return nullptr;
}

// What both header parsers hand to decode. They keep dataAt within the input, so decode can
// subtract it from the size without wrapping round.
struct Parsed {
    uint32_t width = 0, height = 0;
    size_t dataAt = 0;
    Layout layout;
    bool premultiplied = false;
    bool flipped = false;
};

// Needs the full 52 header bytes, which decode has checked. It may fill part of p before failing,
// so p counts only when it returns true.
bool parseCurrent(const Input& b, bool premultipliedByDefault, Parsed& p, std::string* error) {
    const uint32_t flags = get32(b, 4);
    const uint32_t formatLow = get32(b, 8), formatHigh = get32(b, 12);
    const uint32_t channelType = get32(b, 20);
    p.height = get32(b, 24);
    p.width = get32(b, 28);
    const uint32_t metadata = get32(b, 48);
    // A zero high half means the low half is a format id, not channel names, and none of those ids
    // can be decoded here.
    if (formatHigh == 0) {
        if (const char* name = compressedName(formatLow))
            return fail(error, formatText("compressed pixel format %s is not supported (sheets must be "
                                          "RGBA8888, RGBA4444, RGBA5551, RGB565, A8 or LA88)",
                                          name));
        return fail(error, formatText("unknown pixel format %u", formatLow));
    }
    char names[5] = {0, 0, 0, 0, 0};
    // The first channel is in the lowest byte: 0x61626772 reads as "rgba". The fifth element stays
    // zero, so names can be printed as a string.
    for (int i = 0; i < 4; ++i) names[i] = static_cast<char>((formatLow >> (8 * i)) & 0xff);
    p.layout = layoutOf(names, formatHigh & 0xff, (formatHigh >> 8) & 0xff, (formatHigh >> 16) & 0xff,
                        formatHigh >> 24);
    if (!usable(p.layout))
        return fail(error, "unknown pixel format (channels \"" + std::string(names) + "\")");
    // Only a filter: how samples are read follows from the bit counts in the layout, not from this
    // type.
    if (channelType != 0 && channelType != 2 && channelType != 4 && channelType != 6)
        return fail(error,
                    formatText("channel type %u is not supported (unsigned integers only)", channelType));
    // Compared with the bytes left after the header, not added first, so that a huge count cannot
    // wrap round.
    if (metadata > b.size - kHeaderSize) return fail(error, "truncated metadata");
    p.dataAt = kHeaderSize + metadata;
    // The default can turn premultiplied on but not off; a set flag wins over a default of false.
    p.premultiplied = (flags & kFlagPremultiplied) != 0 || premultipliedByDefault;
    return true;
}

// Maps the fixed pixel types of the old header to the same Layout the current one spells out, so
// the pixel loop needs no legacy cases. These layouts are constants and do not go through usable.
bool parseLegacy(const Input& b, bool premultipliedByDefault, Parsed& p, std::string* error) {
    p.height = get32(b, 4);
    p.width = get32(b, 8);
    const uint32_t flags = get32(b, 16);
    const uint32_t type = flags & 0xff;
    switch (type) {
        case 0x10:
            p.layout = layoutOf("rgba", 4, 4, 4, 4);
            break;
        case 0x11:
            p.layout = layoutOf("rgba", 5, 5, 5, 1);
            break;
        case 0x12:
            p.layout = layoutOf("rgba", 8, 8, 8, 8);
            break;
        case 0x13:
            p.layout = layoutOf("rgb", 5, 6, 5);
            break;
        case 0x15:
            p.layout = layoutOf("rgb", 8, 8, 8);
            break;
        case 0x16:
            p.layout = layoutOf("l", 8);
            break;
        case 0x17:
            p.layout = layoutOf("la", 8, 8);
            break;
        case 0x1A:
            p.layout = layoutOf("bgra", 8, 8, 8, 8);
            break;
        case 0x1B:
            p.layout = layoutOf("a", 8);
            break;
        case 0x18:
        case 0x19:
            return fail(error,
                        "compressed pixel format PVRTC is not supported (sheets must be RGBA8888, "
                        "RGBA4444, RGBA5551, RGB565, A8 or LA88)");
        case 0x20:
        case 0x21:
        case 0x22:
        case 0x23:
        case 0x24:
            return fail(error,
                        "compressed pixel format DXT is not supported (sheets must be RGBA8888, "
                        "RGBA4444, RGBA5551, RGB565, A8 or LA88)");
        default:
            return fail(error, formatText("unknown legacy pixel type 0x%02x", type));
    }
    // Twiddled pixels are not stored row after row, which the decoding loop depends on.
    if (flags & kLegacyTwiddled) return fail(error, "twiddled pixel data is not supported");
    p.dataAt = kHeaderSize;
    p.flipped = (flags & kLegacyFlipped) != 0;
    // No premultiplied flag is read from this header, so the caller's default alone decides.
    p.premultiplied = premultipliedByDefault;
    return true;
}

// A first word of 52 is too common to identify a file, so the legacy form must also carry its tag
// at offset 44. Big-endian files count as PVR here, and decode then refuses them with a message of
// its own.
bool isPvr(const Input& in) {
    if (in.size < kHeaderSize) return false;
    const uint32_t first = get32(in, 0);
    return first == kVersion3 || first == kVersion3Swapped ||
           (first == kHeaderSize && get32(in, 44) == kLegacyTag);
}

bool decode(const Input& bytes, RgbaImage& out, bool premultipliedByDefault, std::string* error) {
    if (bytes.size < kHeaderSize) return fail(error, "truncated PVR header");
    Parsed p;
    const uint32_t first = get32(bytes, 0);
    if (first == kVersion3) {
        if (!parseCurrent(bytes, premultipliedByDefault, p, error)) return false;
    } else if (first == kVersion3Swapped) {
        return fail(error, "big-endian PVR is not supported");
    } else if (first == kHeaderSize && get32(bytes, 44) == kLegacyTag) {
        if (!parseLegacy(bytes, premultipliedByDefault, p, error)) return false;
    } else {
        return fail(error, "not a PVR image");
    }
    // This limit also keeps the size arithmetic small: 8192 * 8192 * 4 is 268435456 bytes, which
    // fits even a 32-bit size_t.
    if (p.width == 0 || p.height == 0 || p.width > kMaxTextureSide || p.height > kMaxTextureSide)
        return fail(error, formatText("size %ux%u out of range", p.width, p.height));
    const size_t pixelBytes = size_t(p.layout.totalBits / 8);
    const size_t need = size_t(p.width) * p.height * pixelBytes;
    // Bytes beyond the need are accepted and ignored, such as further MIP levels after the first
    // image.
    if (bytes.size - p.dataAt < need)
        return fail(error,
                    formatText("truncated pixel data (%zu of %zu bytes)", bytes.size - p.dataAt, need));

    const Layout& l = p.layout;
    // No channel has more than 8 bits, so a total of count * 8 means that each has exactly 8.
    const bool bytewise = l.totalBits == l.count * 8;
    RgbaImage img;
    img.width = p.width;
    img.height = p.height;
    img.premultiplied = p.premultiplied;
    // name has no terminating zero when all four channels are used, hence memcmp with a length.
    const bool asStored = l.count == 4 && bytewise && std::memcmp(l.name, "rgba", 4) == 0;
    if (asStored && !p.flipped && bytes.owned) {
        // RGBA8888, what sheets mostly are: the unpacked bytes become the
        // pixels, without a second copy of the image.
        std::vector<uint8_t>& keep = *bytes.owned;
        // Moves the pixels to the front of the vector, which invalidates bytes.data; nothing on
        // this path reads it afterwards. The resize then only cuts off trailing bytes, as the size
        // check has shown that need bytes are present.
        keep.erase(keep.begin(), keep.begin() + long(p.dataAt));
        keep.resize(need);
        img.pixels = std::move(keep);
        out = std::move(img);
        return true;
    }
    img.pixels.resize(size_t(p.width) * p.height * 4);
    const uint8_t* src = bytes.data + p.dataAt;
    for (uint32_t y = 0; y < p.height; ++y) {
        // For a flipped image of height 4, output rows 0 to 3 come from stored rows 3, 2, 1 and 0.
        const uint32_t row = p.flipped ? p.height - 1 - y : y;
        const uint8_t* in = src + size_t(row) * p.width * pixelBytes;
        uint8_t* o = &img.pixels[size_t(y) * p.width * 4];
        if (asStored) {
            std::memcpy(o, in, size_t(p.width) * 4);
            continue;
        }
        for (uint32_t x = 0; x < p.width; ++x, in += pixelBytes, o += 4) {
            uint32_t word = 0;
            for (size_t k = 0; k < pixelBytes; ++k) word |= uint32_t(in[k]) << (8 * k);
            // Starts above the top channel and drops by each channel's width. For RGB565 it goes
            // from 16 to 11, 5 and 0, so the word 0xF81F gives 31, 0, 31 and widens to 255, 0,
            // 255.
            int shift = l.totalBits;
            // Alpha starts at 255, so layouts without an alpha channel come out opaque.
            uint8_t r = 0, g = 0, b = 0, a = 255;
            // Tells a layout that has no colour channel from a pixel that is simply black.
            bool colour = false;
            for (int c = 0; c < l.count; ++c) {
                uint8_t v;
                if (bytewise) {
                    // Whole bytes are taken in storage order, and the name decides where each
                    // goes: in a "bgra" layout the first byte ends up in b.
                    v = in[c];
                } else {
                    shift -= l.bits[c];
                    v = widen((word >> shift) & ((1u << l.bits[c]) - 1), l.bits[c]);
                }
                switch (l.name[c]) {
                    case 'r':
                        r = v, colour = true;
                        break;
                    case 'g':
                        g = v, colour = true;
                        break;
                    case 'b':
                        b = v, colour = true;
                        break;
                    case 'a':
                        a = v;
                        break;
                    // Only 'l' and 'i' reach this case, as usable and the legacy table admit no
                    // other names.
                    default:
                        r = g = b = v, colour = true;
                        break;  // luminance, intensity
                }
            }
            // Alpha alone: white, in the form the image is flagged with.
            if (!colour) r = g = b = img.premultiplied ? a : 255;
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = a;
        }
    }
    out = std::move(img);
    return true;
}

}  // namespace

bool isPvrImage(const std::string& bytes) {
    return isPvr({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr});
}

bool isPvrImage(const std::vector<uint8_t>& bytes) {
    return isPvr({bytes.data(), bytes.size(), nullptr});
}

// Passes no owned buffer, so the pixels are copied even when they are stored as RGBA8888.
bool decodePvrImage(const std::string& bytes, RgbaImage& out, bool premultipliedByDefault,
                    std::string* error) {
    return decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), nullptr}, out,
                  premultipliedByDefault, error);
}

// The buffer is taken over only for unflipped RGBA8888; other layouts and failures leave it
// unchanged.
bool decodePvrImage(std::vector<uint8_t>&& bytes, RgbaImage& out, bool premultipliedByDefault,
                    std::string* error) {
    return decode({bytes.data(), bytes.size(), &bytes}, out, premultipliedByDefault, error);
}

std::string encodePvrImage(const RgbaImage& image) {
    return encodePvrImage(image, PixelFormat::RGBA8888);
}

std::string encodePvrImage(const RgbaImage& image, PixelFormat format) {
    // The size must be right before packing, since the header's width and height promise exactly
    // this many pixels.
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != size_t(image.width) * image.height * 4)
        return {};
    if (format != PixelFormat::RGBA8888) {
        RgbaImage check = image;
        // Packs and widens the whole image, then compares. A caller may therefore choose any
        // format that fits, not just the smallest, at the cost of temporary copies and a second
        // packing below.
        check.pixels =
            widenPixels(packPixels(image, format), format, image.pixels.size() / 4, image.premultiplied);
        if (check.pixels != image.pixels) return {};
    }
    // Channel names, then their bit counts, first channel first.
    uint32_t names = 'r' | ('g' << 8) | ('b' << 16) | (uint32_t('a') << 24), bits = 0x08080808, type = 0;
    switch (format) {
        case PixelFormat::RGBA4444:
            bits = 0x04040404, type = 4;
            break;
        case PixelFormat::RGB565:
            // The bit counts come to 0x00050605; the zero fourth name ends the layout after blue.
            names = 'r' | ('g' << 8) | ('b' << 16), bits = 5 | (6 << 8) | (5 << 16), type = 4;
            break;
        case PixelFormat::A8:
            // The colour is not stored, so a straight-alpha image reads back the same only if the
            // decoder is called with premultipliedByDefault false.
            names = 'a', bits = 8;
            break;
        case PixelFormat::RGBA8888:
            break;
    }
    const std::vector<uint8_t> data = packPixels(image, format);
    std::string out;
    out.reserve(kHeaderSize + data.size());
    put32(out, kVersion3);
    put32(out, image.premultiplied ? kFlagPremultiplied : 0);
    put32(out, names);
    put32(out, bits);
    put32(out, 0);     // linear colour space
    put32(out, type);  // unsigned byte or unsigned short, normalised
    // Height comes before width in this header; swapping them would still decode, but with the
    // rows cut wrongly.
    put32(out, image.height);
    put32(out, image.width);
    // These five words complete 13 in all, 13 * 4 = 52 bytes. With a metadata count of 0, the
    // reader expects the pixels right after them.
    for (uint32_t v : {1u, 1u, 1u, 1u, 0u}) put32(out, v);  // depth, surfaces, faces, MIP levels, metadata
    out.append(reinterpret_cast<const char*>(data.data()), data.size());
    return out;
}

}  // namespace eng
