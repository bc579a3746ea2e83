/*
 * Opens the text and emoji font files on first use and keeps the resulting cairo faces and emoji
 * pictures for later calls. The public functions reach them through fonts(), which gives each
 * thread its own ThreadFonts, so the caches need no lock. The file locations are shared by the
 * whole process and read without a lock when a font is first opened, so they have to be set before
 * that. Problems are reported through warnOnce, which is guarded by a mutex.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace baker {
namespace {

std::string& dejavuDir() {
    static std::string d = "/usr/share/fonts/truetype/dejavu";
    return d;
}
std::string& emojiFile() {
    static std::string f = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    return f;
}

const char* fileOf(FontKind kind) {
    switch (kind) {
        case FontKind::SansBold:
            return "DejaVuSans-Bold.ttf";
        case FontKind::Sans:
            return "DejaVuSans.ttf";
        case FontKind::SerifBold:
            return "DejaVuSerif-Bold.ttf";
        case FontKind::CondensedBold:
            return "DejaVuSansCondensed-Bold.ttf";
    }
    // A value that no case covers still gets a usable file name.
    return "DejaVuSans-Bold.ttf";
}

class ThreadFonts {
public:
    ThreadFonts() {
        if (FT_Init_FreeType(&lib_) != 0) {
            // face() and render() test for null to take their fallbacks.
            lib_ = nullptr;
            warnOnce("baker: warning: FreeType did not start; using fallback text and drawn symbols");
        }
    }
    ~ThreadFonts() {
        for (auto& e : emoji_)
            if (e.second) cairo_surface_destroy(e.second);
        for (auto& f : faces_) cairo_font_face_destroy(f.second);
        // The face has to go before its library, because closing the library also frees the faces
        // opened from it.
        if (emojiFace_) FT_Done_Face(emojiFace_);
        // cairo may still hold the text faces through its caches, and with
        // them the library; they live until the process ends, which is soon
        // after the bake. A library cairo never saw is ours to close.
        if (lib_ && !handedToCairo_) FT_Done_FreeType(lib_);
    }

    // The fallback is cached like a real face, so a missing file is tried once per kind and
    // thread. The cache owns the reference and drops it in the destructor.
    cairo_font_face_t* face(FontKind kind) {
        auto it = faces_.find(kind);
        if (it != faces_.end()) return it->second;
        cairo_font_face_t* cf = nullptr;
        std::string path = dejavuDir() + "/" + fileOf(kind);
        FT_Face ft = nullptr;
        if (lib_ && FT_New_Face(lib_, path.c_str(), 0, &ft) == 0) {
            cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
            handedToCairo_ = true;
        } else {
            std::string msg = "baker: warning: font " + path + " missing; using cairo's sans face";
            warnOnce(msg.c_str());
            // SerifBold and CondensedBold lose their shape here but keep their weight.
            bool bold = kind != FontKind::Sans;
            cf = cairo_toy_font_face_create("sans", CAIRO_FONT_SLANT_NORMAL,
                                            bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        }
        faces_[kind] = cf;
        return cf;
    }

    bool haveEmoji() {
        if (!emojiTried_) render(0x1F352);
        return emojiFace_ != nullptr;
    }

    // A null result is stored too, so a code point without a picture is not looked up again.
    cairo_surface_t* emoji(uint32_t cp) {
        auto it = emoji_.find(cp);
        if (it != emoji_.end()) return it->second;
        cairo_surface_t* s = render(cp);
        emoji_[cp] = s;
        return s;
    }

private:
    cairo_surface_t* render(uint32_t cp) {
        if (!lib_) return nullptr;
        if (!emojiFace_ && !emojiTried_) {
            // Set before the attempt, so a missing file is not opened again for each new symbol.
            emojiTried_ = true;
            if (FT_New_Face(lib_, emojiFile().c_str(), 0, &emojiFace_) != 0) {
                emojiFace_ = nullptr;
                std::string msg = "baker: warning: emoji font " + emojiFile() +
                                  " missing; symbols are drawn as labelled tiles";
                warnOnce(msg.c_str());
            } else if (emojiFace_->num_fixed_sizes > 0) {
                // A font made of fixed-size bitmaps needs one of its sizes selected before a glyph
                // can be loaded; index 0 is the first it lists.
                FT_Select_Size(emojiFace_, 0);
            }
        }
        if (!emojiFace_) return nullptr;
        FT_UInt glyph = FT_Get_Char_Index(emojiFace_, cp);
        // Glyph index 0 is FreeType's answer for a character the font lacks.
        if (glyph == 0) return nullptr;
        if (FT_Load_Glyph(emojiFace_, glyph, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0) return nullptr;
        FT_Bitmap& bm = emojiFace_->glyph->bitmap;
        // The copy below reads four bytes per pixel, so grey or empty bitmaps are turned away.
        if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return nullptr;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bm.width, bm.rows);
        cairo_surface_flush(s);
        unsigned char* dst = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        // FreeType's BGRA is premultiplied, byte order B,G,R,A: the same as
        // cairo's ARGB32 on a little-endian machine; copy word by word to be
        // independent of byte order.
        for (unsigned y = 0; y < bm.rows; ++y) {
            // Source and target rows may be padded differently, so each row start is computed from
            // its own pitch or stride.
            const unsigned char* src = bm.buffer + y * bm.pitch;
            uint32_t* row = reinterpret_cast<uint32_t*>(dst + y * stride);
            for (unsigned x = 0; x < bm.width; ++x) {
                const unsigned char* p = src + x * 4;
                // Bytes 10 20 30 FF (hex) become the word FF302010.
                row[x] = (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            }
        }
        // cairo must be told that the pixels were changed behind its back.
        cairo_surface_mark_dirty(s);
        return s;
    }

    FT_Library lib_ = nullptr;
    FT_Face emojiFace_ = nullptr;
    bool emojiTried_ = false;
    bool handedToCairo_ = false;
    std::map<FontKind, cairo_font_face_t*> faces_;
    std::map<uint32_t, cairo_surface_t*> emoji_;
};

// Built on a thread's first call and destroyed when that thread ends, so the returned pointers
// must not outlive it.
ThreadFonts& fonts() {
    thread_local ThreadFonts f;
    return f;
}

}  // namespace

cairo_font_face_t* fontFace(FontKind kind) {
    return fonts().face(kind);
}

cairo_surface_t* emojiBitmap(uint32_t codepoint) {
    return fonts().emoji(codepoint);
}

bool haveEmojiFont() {
    return fonts().haveEmoji();
}

// Faces and pictures already cached keep coming from the old files.
void setFontLocations(const std::string& dejavu, const std::string& emoji) {
    dejavuDir() = dejavu;
    emojiFile() = emoji;
}

void warnOnce(const char* message) {
    static std::mutex m;
    static std::set<std::string> seen;
    std::lock_guard<std::mutex> lock(m);
    // The set keeps its own copy of the text, so callers may pass a temporary string's buffer.
    if (seen.insert(message).second) std::fprintf(stderr, "%s\n", message);
}

}  // namespace baker
