/*
 * Chooses a decoder by the leading bytes of an image. CCZ and gzip data are unpacked into a
 * temporary buffer that must then hold a PVR image, while bare PVR and PNG data go straight to
 * their decoders. The first match decides: if its decoder fails, no other format is tried.
 */
#include "engine/ImageFile.h"

#include "engine/CompressedFile.h"
#include "engine/PngImage.h"
#include "engine/PvrImage.h"

namespace eng {
namespace {

// Gives up the contents of unpacked to the decoder; wrapper serves only for the error text.
bool decodeUnpacked(std::vector<uint8_t>& unpacked, const char* wrapper, RgbaImage& out, bool premultiplied,
                    std::string* error) {
    if (!isPvrImage(unpacked)) {
        if (error) *error = std::string(wrapper) + " file holds no PVR image";
        return false;
    }
    return decodePvrImage(std::move(unpacked), out, premultiplied, error);
}

}  // namespace

bool decodeImageFile(const std::string& bytes, RgbaImage& out, bool pvrPremultipliedByDefault,
                     std::string* error) {
    std::vector<uint8_t> unpacked;
    if (isCczFile(bytes))
        return unpackCcz(bytes, unpacked, error) &&
               decodeUnpacked(unpacked, "CCZ", out, pvrPremultipliedByDefault, error);
    if (isGzipFile(bytes))
        return unpackGzip(bytes, unpacked, error) &&
               decodeUnpacked(unpacked, "gzip", out, pvrPremultipliedByDefault, error);
    if (isPvrImage(bytes)) return decodePvrImage(bytes, out, pvrPremultipliedByDefault, error);
    if (bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return decodePng(bytes, out, error);
    if (error) *error = bytes.empty() ? "empty file" : "unknown image format";
    return false;
}

}  // namespace eng
