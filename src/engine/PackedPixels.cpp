/*
 * Picks a compact pixel format for an RGBA image and converts pixels to and from it. A format
 * qualifies when widening its packed form gives back the same bytes. Packing relies on that choice
 * and does not test it again, so an image that does not fit would have its channels rounded.
 * Packing and widening must keep the same shifts and byte order.
 */
#include "engine/PackedPixels.h"

namespace eng {

namespace {

// With 4 bits, 136 narrows to 8 and widens back to 136, so it passes; 130 also narrows to 8 but
// comes back as 136, so it fails.
bool exact(uint8_t v, int bits) {
    return widenChannel(narrowChannel(v, bits), bits) == v;
}

}  // namespace

size_t bytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA4444:
        case PixelFormat::RGB565:
            return 2;
        case PixelFormat::A8:
            return 1;
        case PixelFormat::RGBA8888:
            break;
    }
    return 4;
}

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA4444:
            return "RGBA4444";
        case PixelFormat::RGB565:
            return "RGB565";
        case PixelFormat::A8:
            return "A8";
        case PixelFormat::RGBA8888:
            break;
    }
    return "RGBA8888";
}

PixelFormat smallestExactFormat(const RgbaImage& image) {
    bool a8 = true, rgb565 = true, rgba4444 = true;
    const std::vector<uint8_t>& p = image.pixels;
    // One failing pixel rules a format out for good, and the scan stops early once all three are
    // out.
    for (size_t i = 0; i + 3 < p.size() && (a8 || rgb565 || rgba4444); i += 4) {
        const uint8_t r = p[i], g = p[i + 1], b = p[i + 2], a = p[i + 3];
        const uint8_t white = image.premultiplied ? a : 255;
        a8 = a8 && r == white && g == white && b == white;
        rgb565 = rgb565 && a == 255 && exact(r, 5) && exact(g, 6) && exact(b, 5);
        rgba4444 = rgba4444 && exact(r, 4) && exact(g, 4) && exact(b, 4) && exact(a, 4);
    }
    // With no pixels the three flags are still true, so without this test an empty image would
    // come out as A8.
    if (p.empty()) return PixelFormat::RGBA8888;
    // The order settles ties: A8 takes one byte, and an image that fits both 16-bit formats, such
    // as opaque black, gets RGB565.
    if (a8) return PixelFormat::A8;
    if (rgb565) return PixelFormat::RGB565;
    if (rgba4444) return PixelFormat::RGBA4444;
    return PixelFormat::RGBA8888;
}

std::vector<uint8_t> packPixels(const RgbaImage& image, PixelFormat format) {
    const std::vector<uint8_t>& p = image.pixels;
    if (format == PixelFormat::RGBA8888) return p;
    const size_t count = p.size() / 4;
    std::vector<uint8_t> out(count * bytesPerPixel(format));
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* px = &p[i * 4];
        uint32_t word = 0;
        switch (format) {
            case PixelFormat::A8:
                // The continue skips the two-byte store below, which would overrun a buffer of one
                // byte per pixel.
                out[i] = px[3];
                continue;
            case PixelFormat::RGB565:
                // Opaque red gives 31 << 11 = 0xF800, stored as the bytes 00 F8.
                word = narrowChannel(px[0], 5) << 11 | narrowChannel(px[1], 6) << 5 | narrowChannel(px[2], 5);
                break;
            case PixelFormat::RGBA4444:
                word = narrowChannel(px[0], 4) << 12 | narrowChannel(px[1], 4) << 8 |
                       narrowChannel(px[2], 4) << 4 | narrowChannel(px[3], 4);
                break;
            case PixelFormat::RGBA8888:
                break;
        }
        out[i * 2] = uint8_t(word);
        out[i * 2 + 1] = uint8_t(word >> 8);
    }
    return out;
}

// packed must hold at least count * bytesPerPixel(format) bytes. For RGBA8888 count is not used,
// and premultiplied matters only for A8.
std::vector<uint8_t> widenPixels(const std::vector<uint8_t>& packed, PixelFormat format, size_t count,
                                 bool premultiplied) {
    if (format == PixelFormat::RGBA8888) return packed;
    std::vector<uint8_t> out(count * 4);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* o = &out[i * 4];
        if (format == PixelFormat::A8) {
            const uint8_t a = packed[i];
            o[0] = o[1] = o[2] = premultiplied ? a : 255;
            o[3] = a;
            continue;
        }
        const uint32_t word = uint32_t(packed[i * 2]) | uint32_t(packed[i * 2 + 1]) << 8;
        if (format == PixelFormat::RGB565) {
            o[0] = widenChannel(word >> 11 & 31, 5);
            o[1] = widenChannel(word >> 5 & 63, 6);
            o[2] = widenChannel(word & 31, 5);
            o[3] = 255;
        } else {
            o[0] = widenChannel(word >> 12 & 15, 4);
            o[1] = widenChannel(word >> 8 & 15, 4);
            o[2] = widenChannel(word >> 4 & 15, 4);
            o[3] = widenChannel(word & 15, 4);
        }
    }
    return out;
}

}  // namespace eng
