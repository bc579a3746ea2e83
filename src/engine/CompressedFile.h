#pragma once
// The compressed wrappers texture files come in: ".ccz" (a 16-byte header
// before a zlib stream, as sheet packers write ".pvr.ccz") and gzip
// (".pvr.gz").
//
// CCZ header, big-endian:
//   0   4  "CCZ!"
//   4   u16 compression: 0 zlib, 1 bzip2, 2 gzip, 3 none
//   6   u16 version (1 or 2)
//   8   u32 reserved
//   12  u32 size of the data once uncompressed
//   16  ... the compressed data
// ("CCZp" marks an encrypted variant, which is refused.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Refuses to unpack more than this: the largest texture a decoder takes,
// with room for headers and metadata.
constexpr size_t kMaxUnpackedTextureBytes = size_t(4) * 8192 * 8192 + (size_t(1) << 20);

bool isCczFile(const std::string& bytes);
bool isGzipFile(const std::string& bytes);

// The unpacked contents. False, with the reason, on an unknown or encrypted
// variant, a size over kMaxUnpackedTextureBytes, truncated or damaged data,
// or a size other than the header's.
bool unpackCcz(const std::string& bytes, std::vector<uint8_t>& out, std::string* error = nullptr);
bool unpackGzip(const std::string& bytes, std::vector<uint8_t>& out, std::string* error = nullptr);

// A CCZ file (zlib, version 2) of data.
std::string packCcz(const std::string& data, int zlibLevel = 9);

}  // namespace eng
