/*
 * Turns a baked asset folder into cairo surfaces and answers lookups by logical name. load() has
 * to run first: it stores the folder, fills the name mapping and cuts every readable sheet into
 * separate frame surfaces. After that, image() goes from mapping to frames to plain files, while
 * font() and list() read their text from the folder when asked. Surfaces that are kept are
 * recorded in owned_, and the other containers hold borrowed pointers to them, valid as long as
 * the set lives.
 */
#include "PreviewAssets.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "Fonts.h"
#include "engine/FileUtils.h"
#include "engine/ImageFile.h"
#include "engine/Plist.h"
#include "engine/Ref.h"
#include "engine/SpriteSheetFormat.h"

namespace baker {
namespace {

// The result of the read is dropped, so callers notice a missing file by the empty text or by the
// parse or decode that follows.
std::string readAll(const std::string& path) {
    std::string s;
    eng::FileUtils::readFile(path, s);
    return s;
}

// A premultiplied RGBA texture as a cairo surface (premultiplied ARGB32).
cairo_surface_t* toSurface(const eng::RgbaImage& img) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(img.width), int(img.height));
    unsigned char* data = cairo_image_surface_get_data(s);
    // Rows are addressed through cairo's stride in bytes, which may be larger than width * 4,
    // while the source rows are tightly packed.
    int stride = cairo_image_surface_get_stride(s);
    for (uint32_t y = 0; y < img.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
        const uint8_t* src = &img.pixels[size_t(y) * img.width * 4];
        for (uint32_t x = 0; x < img.width; ++x) {
            uint32_t r = src[x * 4], g = src[x * 4 + 1], b = src[x * 4 + 2], a = src[x * 4 + 3];
            // Cairo expects colour already multiplied by alpha, so straight pixels are converted
            // here: red 200 at alpha 128 becomes 200 * 128 / 255 = 100. Doing this to
            // premultiplied pixels would darken them twice.
            if (!img.premultiplied) r = r * a / 255, g = g * a / 255, b = b * a / 255;
            row[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    // Cairo has to be told that the pixels were written behind its back before the surface is used
    // as a source.
    cairo_surface_mark_dirty(s);
    return s;
}

// A frame at its original size, the way the engine shows it: the trimmed
// part in its place, a turned one upright.
cairo_surface_t* cut(cairo_surface_t* tex, const eng::SheetFrameInfo& f) {
    // The caller owns the returned surface. A frame with a zero dimension still gets one pixel, so
    // the surface is never empty.
    const int w = int(f.originalSize.width), h = int(f.originalSize.height);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(w, 1), std::max(h, 1));
    cairo_t* cr = cairo_create(s);
    const double tw = f.rect.size.width, th = f.rect.size.height;
    // Top-left corner of the trimmed part inside the original (y down).
    const double left = (w - tw) / 2 + f.offset.x, top = (h - th) / 2 - f.offset.y;
    // The clip is set in upright coordinates, before any rotation. It keeps neighbouring frames of
    // the sheet out, since the paint below would otherwise fill the whole surface. With an
    // original width of 100, a trimmed width of 60 and offset 5, the part starts at (100 - 60) / 2
    // + 5 = 25.
    cairo_rectangle(cr, left, top, tw, th);
    cairo_clip(cr);
    cairo_translate(cr, left, top);
    if (f.rotated) {
        // Stored turned clockwise: turn it back.
        cairo_translate(cr, 0, th);
        // After the shift and the quarter turn a sheet point (u, v), counted from the frame's
        // origin, lands at (v, th - u). The stored top-right corner (th, 0) thus becomes the
        // upright top-left corner (0, 0).
        cairo_rotate(cr, -M_PI / 2);
    }
    cairo_set_source_surface(cr, tex, -f.rect.origin.x, -f.rect.origin.y);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return s;
}

int field(const std::string& line, const char* key) {
    // The leading space makes the key match from its first letter, so it is not found as the tail
    // of a longer key. A missing key reads as 0.
    std::string k = std::string(" ") + key + "=";
    size_t at = line.find(k);
    return at == std::string::npos ? 0 : std::atoi(line.c_str() + at + k.size());
}

}  // namespace

PackagedSet::~PackagedSet() {
    // Two sheets may hold a frame of the same name, and then frames_ keeps just the later one;
    // owned_ still has both, so each is released once.
    for (auto* s : owned_) cairo_surface_destroy(s);
}

bool PackagedSet::load(const std::string& dir) {
    dir_ = dir;
    std::string mapText = readAll(dir + "/ImageFileMapping.plist");
    if (mapText.empty()) {
        std::fprintf(stderr, "baker: preview: no ImageFileMapping.plist in %s\n", dir.c_str());
        return false;
    }
    eng::Dictionary* m = eng::parsePlistDictionary(mapText, "ImageFileMapping.plist");
    for (const auto& e : m->entries()) mapping_[e.first] = m->textForKey(e.first);
    layout_.load(dir + "/gameitemposition.plist");

    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.size() > 6 && n.compare(n.size() - 6, 6, ".plist") == 0) names.push_back(n);
        }
        closedir(d);
    }
    // readdir gives no fixed order. Sorting makes the result repeatable, including which sheet
    // wins in frames_ when a frame name occurs twice: the last one.
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
        eng::Dictionary* d = eng::parsePlistDictionary(readAll(dir + "/" + n), n);
        // The folder's other property lists, such as the name mapping, pass through this loop too
        // and are dropped here.
        if (!d->dictionaryForKey("frames") || !d->dictionaryForKey("metadata")) continue;
        std::string texName = eng::sheetTextureFileName(*d);
        eng::RgbaImage img;
        std::string error;
        if (!eng::decodeImageFile(readAll(dir + "/" + texName), img, true, &error)) {
            std::fprintf(stderr, "baker: preview: %s: %s\n", texName.c_str(), error.c_str());
            // A sheet that fails to decode or parse is reported and left out; load() still
            // succeeds with the others.
            continue;
        }
        std::vector<eng::SheetFrameInfo> infos;
        std::vector<std::string> skipped;
        if (!eng::readSheetFrames(*d, eng::Size(float(img.width), float(img.height)), infos, skipped,
                                  &error)) {
            std::fprintf(stderr, "baker: preview: %s: %s\n", n.c_str(), error.c_str());
            continue;
        }
        for (const auto& bad : skipped) warnOnce(("baker: preview: " + n + ": bad frame " + bad).c_str());
        cairo_surface_t* tex = toSurface(img);
        Sheet sheet{n.substr(0, n.size() - 6), {}};
        for (const auto& f : infos) {
            cairo_surface_t* s = cut(tex, f);
            owned_.push_back(s);
            frames_[f.name] = s;
            sheet.frames.push_back({f.name, s});
        }
        // The frames are copies, so the sheet texture can go as soon as all of them are cut.
        cairo_surface_destroy(tex);
        sheets_.push_back(std::move(sheet));
    }
    // Drained after the loop because the parsed dictionaries are used until then.
    eng::AutoreleasePool::current().drain();
    return true;
}

cairo_surface_t* PackagedSet::file(const std::string& name) {
    auto it = files_.find(name);
    if (it != files_.end()) return it->second;
    cairo_surface_t* s = nullptr;
    std::string path = dir_ + "/" + name;
    if (eng::FileUtils::isFileExist(path)) {
        s = cairo_image_surface_create_from_png(path.c_str());
        // Cairo returns an error surface rather than null for an unreadable PNG, so the status
        // decides, and the error surface is released at once.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            s = nullptr;
        } else {
            owned_.push_back(s);
        }
    }
    // Null is stored as well, so a missing file is looked for once.
    files_[name] = s;
    return s;
}

cairo_surface_t* PackagedSet::image(const std::string& logical) {
    auto m = mapping_.find(logical);
    // A name without a mapping entry is tried as it stands, first as a frame and then as a file
    // name.
    std::string target = m != mapping_.end() ? m->second : logical;
    auto f = frames_.find(target);
    if (f != frames_.end()) return f->second;
    if (cairo_surface_t* s = file(target)) return s;
    warnOnce(("baker: preview: no image for \"" + logical + "\"").c_str());
    return nullptr;
}

const BitmapFontData* PackagedSet::font(const std::string& logical) {
    auto it = fonts_.find(logical);
    if (it != fonts_.end()) return it->second.get();
    // The empty slot is created before parsing, so a font that fails stays null in the map and
    // later calls return null without reading it again. The reference stays valid because std::map
    // does not move its elements.
    auto& slot = fonts_[logical];
    auto m = mapping_.find(logical);
    std::string text = m != mapping_.end() ? readAll(dir_ + "/" + m->second) : "";
    auto f = std::make_unique<BitmapFontData>();
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // Each test looks for the word at the start of the line; the trailing space in "char "
        // keeps a "chars" line from being taken for a glyph.
        if (line.rfind("common ", 0) == 0) f->lineHeight = field(line, "lineHeight");
        if (line.rfind("page ", 0) == 0) {
            size_t q = line.find("file=\"");
            if (q != std::string::npos) {
                size_t e = line.find('"', q + 6);
                // The name lies between the quotes: it starts 6 characters after q, past file=",
                // and ends before the next quote.
                f->page = file(line.substr(q + 6, e - q - 6));
            }
        }
        if (line.rfind("char ", 0) == 0) {
            Glyph g{field(line, "x"),       field(line, "y"),       field(line, "width"),
                    field(line, "height"),  field(line, "xoffset"), field(line, "yoffset"),
                    field(line, "xadvance")};
            f->glyphs[uint32_t(field(line, "id"))] = g;
        }
    }
    if (!f->page || f->glyphs.empty()) {
        warnOnce(("baker: preview: font \"" + logical + "\" does not load").c_str());
        return nullptr;
    }
    slot = std::move(f);
    return slot.get();
}

std::vector<std::string> PackagedSet::list(const std::string& plist, const std::string& key) const {
    eng::Dictionary* d = eng::parsePlistDictionary(readAll(dir_ + "/" + plist), plist);
    std::vector<std::string> out;
    // The stream holds its own copy of the text, so draining the pool below cannot affect the
    // items. Empty text gives an empty list.
    std::istringstream in(d->textForKey(key));
    std::string item;
    while (std::getline(in, item, ',')) out.push_back(item);
    eng::AutoreleasePool::current().drain();
    return out;
}

}  // namespace baker
