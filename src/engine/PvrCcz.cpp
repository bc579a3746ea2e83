/*
 * Packs an RGBA image behind a 24-byte header as a zlib stream, and unpacks it again. The put and
 * get helpers move integers byte by byte, so the layout doesn't depend on the host's byte order.
 * Decoding checks header, lengths, stream and CRC in that order and hands over the image after the
 * last check.
 */
#include "engine/PvrCcz.h"

#include <zlib.h>

#include <cstring>

namespace eng {
namespace {
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint32_t get32(const std::string& s, size_t at) {
    uint32_t v = 0;
    // The cast to unsigned matters: a char holding 0xff could otherwise widen to -1 and set all
    // the higher bits.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t get16(const std::string& s, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}
}  // namespace

std::string encodePvrCcz(const RgbaImage& image, int zlibLevel) {
    // Worst-case compressed size for the buffer; compress2 then overwrites it with the length
    // really used, to which the string is cut.
    uLongf bound = compressBound(static_cast<uLong>(image.pixels.size()));
    std::string z(bound, '\0');
    compress2(reinterpret_cast<Bytef*>(&z[0]), &bound, image.pixels.data(),
              static_cast<uLong>(image.pixels.size()), zlibLevel);
    z.resize(bound);
    std::string out = "TVRZ";
    put16(out, 1);
    put16(out, image.premultiplied ? 1 : 0);
    put32(out, image.width);
    put32(out, image.height);
    put32(out, static_cast<uint32_t>(z.size()));
    put32(out, static_cast<uint32_t>(crc32(0, image.pixels.data(), static_cast<uInt>(image.pixels.size()))));
    out += z;
    return out;
}

bool decodePvrCcz(const std::string& bytes, RgbaImage& out, std::string* error) {
    // The size test comes first because the fixed offsets read below reach byte 23.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), "TVRZ", 4) != 0)
        return fail(error, "not a TVRZ texture");
    if (get16(bytes, 4) != 1) return fail(error, "unknown texture version");
    uint16_t flags = get16(bytes, 6);
    uint32_t w = get32(bytes, 8), h = get32(bytes, 12), zlen = get32(bytes, 16), crc = get32(bytes, 20);
    if (w == 0 || h == 0 || w > kMaxTextureSide || h > kMaxTextureSide)
        return fail(error, "bad texture size");
    // Must match exactly, so trailing bytes are refused as well: a 100-byte file has to state 76.
    if (zlen != bytes.size() - 24) return fail(error, "truncated texture data");
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.premultiplied = (flags & 1) != 0;
    img.pixels.resize(static_cast<size_t>(w) * h * 4);
    uLongf len = static_cast<uLongf>(img.pixels.size());
    int rc = uncompress(img.pixels.data(), &len, reinterpret_cast<const Bytef*>(bytes.data() + 24), zlen);
    // A stream that ends early can still return Z_OK, so the produced length is compared too.
    if (rc != Z_OK || len != img.pixels.size()) return fail(error, "damaged texture stream");
    if (crc32(0, img.pixels.data(), static_cast<uInt>(img.pixels.size())) != crc)
        return fail(error, "texture CRC mismatch");
    out = std::move(img);
    return true;
}

}  // namespace eng
