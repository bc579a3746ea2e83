/*
 * Turns PNG bytes into RGBA pixels and back through libpng's simplified API. Decoding checks the
 * signature, reads the header, checks the size, then decodes into a local buffer that is moved to
 * the caller at the end. Encoding refuses inconsistent images and writes in two passes.
 */
#include "engine/PngImage.h"

#include <png.h>

#include <cstring>

namespace eng {

bool decodePng(const std::string& bytes, RgbaImage& out, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return fail("not a PNG file");
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail(std::string("unreadable PNG header: ") + image.message);
    // Checked before the pixel buffer is allocated, so a header cannot demand an arbitrarily large
    // one. The header read has already allocated libpng state, hence the free on this path.
    if (image.width == 0 || image.height == 0 || image.width > kMaxTextureSide ||
        image.height > kMaxTextureSide) {
        png_image_free(&image);
        return fail("PNG size out of range");
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        std::string why = std::string("damaged PNG data: ") + image.message;
        png_image_free(&image);
        return fail(why);
    }
    out.width = image.width;
    out.height = image.height;
    out.premultiplied = false;
    out.pixels = std::move(pixels);
    return true;
}

std::string encodePng(const RgbaImage& in) {
    if (in.width == 0 || in.height == 0 || in.pixels.size() != size_t(in.width) * in.height * 4) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = in.width;
    image.height = in.height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer this call just reports the bytes needed; the second one fills the string.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, in.pixels.data(), 0, nullptr)) return {};
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, &out[0], &size, 0, in.pixels.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

}  // namespace eng
