// Fuzzes the texture decoder: arbitrary bytes as an image file (PNG, PVR of
// either header, CCZ- or gzip-wrapped PVR). Decoding either fails with a
// reason or gives an image whose pixels match its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/ImageFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool premultiplied : {false, true}) {
        eng::RgbaImage image;
        std::string why;
        if (!eng::decodeImageFile(bytes, image, premultiplied, &why)) {
            if (why.empty()) std::abort();
            continue;
        }
        if (image.width == 0 || image.height == 0 || image.width > eng::kMaxTextureSide ||
            image.height > eng::kMaxTextureSide ||
            image.pixels.size() != size_t(image.width) * image.height * 4)
            std::abort();
    }
    return 0;
}
