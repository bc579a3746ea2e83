/*
 * Recognises, unpacks and writes the compressed wrappers of texture files. Both unpack functions
 * check the header and leave the inflating to inflateAll(), which bounds the output whatever the
 * input claims. Failures go through fail(), which fills the optional error text, and the caller's
 * output vector is replaced only on success. packCcz() writes the same header layout that
 * unpackCcz() reads, so the two must change together.
 */
#include "engine/CompressedFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Log.h"

namespace eng {
namespace {

constexpr size_t kCczHeader = 16;

// Doesn't check the length; the caller must have made sure that four bytes are there. The cast to
// uint8_t matters where char is signed: a byte of 0x80 or more would otherwise spread ones over
// the higher bits.
uint32_t getBig32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(s[at + i]);
    return v;
}

uint16_t getBig16(const std::string& s, size_t at) {
    return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}

// Appends the lowest bytes of v, highest first: v = 2 with bytes = 2 adds 00 02.
void putBig(std::string& s, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

bool fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// Inflates a zlib (windowBits 15) or gzip (31) stream of at most limit
// bytes. Room for expected bytes is made at once as far as the data could
// fill it (deflate packs at most about 1032:1); beyond, the output grows as
// the data comes, whatever a header claims.
bool inflateAll(const char* data, size_t size, int windowBits, size_t limit, size_t expected,
                std::vector<uint8_t>& out, std::string* error) {
    z_stream z;
    // Zeroed allocator fields make zlib use its own default memory functions.
    std::memset(&z, 0, sizeof z);
    if (inflateInit2(&z, windowBits) != Z_OK) return fail(error, "zlib failed to start");
    // One byte over the limit tells a stream that ends right there from one
    // that goes on.
    const size_t cap = limit + 1;
    // 100 bytes of input allow a first buffer of at most 114096 bytes, even if the header claims
    // hundreds of megabytes. The test before the multiplication keeps it from overflowing.
    const size_t plausible = size > (SIZE_MAX - 4096) / 1100 ? SIZE_MAX : size * 1100 + 4096;
    std::vector<uint8_t> buf(std::min({cap, plausible, std::max<size_t>(expected + 1, 4096)}));
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    size_t inLeft = size, produced = 0;
    for (;;) {
        // A full buffer doubles up to cap. Full at cap means that the stream has produced limit +
        // 1 bytes, one too many.
        if (produced == buf.size()) {
            if (buf.size() >= cap) {
                inflateEnd(&z);
                return fail(error, formatText("unpacks to more than %zu bytes", limit));
            }
            buf.resize(std::min(cap, buf.size() * 2));
        }
        // zlib counts in uInt, which can be narrower than size_t, so input and output are passed
        // in pieces of at most 1 GiB.
        const uInt inChunk = static_cast<uInt>(std::min<size_t>(inLeft, 1u << 30));
        const uInt outChunk = static_cast<uInt>(std::min<size_t>(buf.size() - produced, 1u << 30));
        z.avail_in = inChunk;
        // Set anew on each round because resize() may have moved the buffer. next_in needs no such
        // care: inflate advances it, and the input stays put.
        z.next_out = buf.data() + produced;
        z.avail_out = outChunk;
        const int rc = inflate(&z, Z_NO_FLUSH);
        inLeft -= inChunk - z.avail_in;
        produced += outChunk - z.avail_out;
        if (rc == Z_STREAM_END) break;
        // Z_BUF_ERROR means no progress was possible. With the output full, more room helps; with
        // room left, the input has run out before the stream's end.
        if (rc == Z_OK || (rc == Z_BUF_ERROR && z.avail_out == 0)) continue;
        inflateEnd(&z);
        return fail(error, rc == Z_BUF_ERROR ? "truncated compressed data" : "damaged compressed data");
    }
    inflateEnd(&z);
    buf.resize(produced);
    out = std::move(buf);
    return true;
}

}  // namespace

// Accepts the encrypted variant too, so that unpackCcz() can refuse it with a fitting reason.
bool isCczFile(const std::string& bytes) {
    return bytes.size() >= 4 && (bytes.compare(0, 4, "CCZ!") == 0 || bytes.compare(0, 4, "CCZp") == 0);
}

bool isGzipFile(const std::string& bytes) {
    return bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0x1f &&
           static_cast<uint8_t>(bytes[1]) == 0x8b;
}

bool unpackCcz(const std::string& bytes, std::vector<uint8_t>& out, std::string* error) {
    if (bytes.size() >= 4 && bytes.compare(0, 4, "CCZp") == 0)
        return fail(error, "encrypted CCZ is not supported");
    if (bytes.size() < kCczHeader || bytes.compare(0, 4, "CCZ!") != 0)
        return fail(error, "truncated CCZ header");
    const uint16_t type = getBig16(bytes, 4), version = getBig16(bytes, 6);
    const uint32_t size = getBig32(bytes, 12);
    if (version > 2) return fail(error, formatText("unknown CCZ version %u", version));
    // Tested before anything is allocated, since size comes straight from the file.
    if (size > kMaxUnpackedTextureBytes)
        return fail(error, formatText("CCZ claims %u bytes, more than any texture", size));
    const char* data = bytes.data() + kCczHeader;
    const size_t left = bytes.size() - kCczHeader;
    std::vector<uint8_t> unpacked;
    switch (type) {
        case 0:
        case 2:
            // The claimed size serves as the limit, so a longer stream fails inside inflateAll()
            // and a shorter one at the comparison after the switch.
            if (!inflateAll(data, left, type == 0 ? 15 : 31, size, size, unpacked, error)) return false;
            break;
        case 3:
            // Stored data may be followed by extra bytes, which are ignored; too few bytes are an
            // error.
            if (left < size) return fail(error, "truncated CCZ data");
            unpacked.assign(data, data + size);
            break;
        case 1:
            return fail(error, "bzip2 CCZ is not supported");
        default:
            return fail(error, formatText("unknown CCZ compression %u", type));
    }
    if (unpacked.size() != size)
        return fail(error, formatText("CCZ data unpacks to %zu bytes, not %u", unpacked.size(), size));
    out = std::move(unpacked);
    return true;
}

bool unpackGzip(const std::string& bytes, std::vector<uint8_t>& out, std::string* error) {
    if (!isGzipFile(bytes)) return fail(error, "not a gzip file");
    // This path reads no size from the file, so four times the packed length is just a first guess
    // and the buffer grows from there.
    return inflateAll(bytes.data(), bytes.size(), 31, kMaxUnpackedTextureBytes, bytes.size() * 4, out, error);
}

std::string packCcz(const std::string& data, int zlibLevel) {
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    std::string z(bound, '\0');
    // compress2 takes the room available in bound and leaves the length used there, hence the
    // resize below. On failure the result is an empty string.
    if (compress2(reinterpret_cast<Bytef*>(&z[0]), &bound, reinterpret_cast<const Bytef*>(data.data()),
                  static_cast<uLong>(data.size()), zlibLevel) != Z_OK)
        return {};
    z.resize(bound);
    std::string out = "CCZ!";
    putBig(out, 0, 2);  // zlib
    putBig(out, 2, 2);  // version
    putBig(out, 0, 4);  // reserved
    putBig(out, static_cast<uint32_t>(data.size()), 4);
    return out + z;
}

}  // namespace eng
