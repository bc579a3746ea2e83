/*
 * Turns a parsed sheet plist into SheetFrameInfo records. readSheetFrames() checks the format
 * number, then hands each entry to readEntry(), which brings three key layouts to one form:
 * rectangle, offset between centres with y up, and original size. An entry that can't be read or
 * lies outside the texture goes to skipped while the others carry on; a missing frame list or an
 * unknown format fails the whole sheet.
 */
#include "engine/SpriteSheetFormat.h"

#include <cmath>
#include <cstdlib>

#include "engine/Log.h"

namespace eng {
namespace {

// Reads every number of a text like "{{1,2},{3.5,4}}"; false when anything
// other than braces, commas, blanks and numbers appears, or the count differs.
bool readNumbers(const std::string& text, size_t expected, float* out) {
    size_t n = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        // The count is checked before the store, so out never gets more than expected values.
        // strtod also accepts "nan" and "inf", which isfinite turns away. On failure out may be
        // partly filled.
        if (end == p || n == expected || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
        out[n++] = static_cast<float>(v);
        p = end;
    }
    return n == expected;
}

// An optional "{...}" value: true when absent (out untouched) or readable.
bool optionalNumbers(const Dictionary& d, const char* key, size_t expected, float* out) {
    // Callers put the default into out beforehand, and an absent key leaves it there.
    return !d.stringForKey(key) || readNumbers(d.textForKey(key), expected, out);
}

// One number of a format-0 entry; absent reads as fallback.
bool number(const Dictionary& d, const char* key, float fallback, float& out) {
    if (!d.stringForKey(key)) {
        out = fallback;
        return true;
    }
    return readNumbers(d.textForKey(key), 1, &out);
}

bool flag(const Dictionary& d, const char* key) {
    const String* s = d.stringForKey(key);
    return s && s->boolValue();
}

bool readEntry(const Dictionary& d, SheetFrameInfo& f) {
    float r[4], off[2] = {0, 0}, src[2];
    bool ok;
    // The layout is picked by the keys an entry has, not by the format number in the metadata.
    if (d.stringForKey("textureRect")) {  // format 3
        // spriteSize, if present, overwrites the rectangle's width and height, and src then starts
        // from that trimmed size.
        ok = readNumbers(d.textForKey("textureRect"), 4, r) && optionalNumbers(d, "spriteSize", 2, r + 2);
        f.rotated = flag(d, "textureRotated");
        src[0] = r[2], src[1] = r[3];
        ok = ok && optionalNumbers(d, "spriteOffset", 2, off) &&
             optionalNumbers(d, "spriteSourceSize", 2, src);
        if (ok)
            if (const Array* aliases = d.arrayForKey("aliases"))
                for (size_t i = 0; i < aliases->count(); ++i)
                    if (const String* a = aliases->stringAtIndex(i)) f.aliases.push_back(a->str());
    } else if (d.stringForKey("frame")) {  // formats 1 and 2
        ok = readNumbers(d.textForKey("frame"), 4, r);
        f.rotated = flag(d, "rotated");
        src[0] = r[2], src[1] = r[3];
        ok = ok && optionalNumbers(d, "sourceSize", 2, src);
        if (ok && d.stringForKey("offset")) {
            ok = readNumbers(d.textForKey("offset"), 2, off);
        } else if (ok && d.stringForKey("sourceColorRect")) {
            float c[4];
            ok = readNumbers(d.textForKey("sourceColorRect"), 4, c);
            // This rectangle counts y down from the top of the original, while the offset counts
            // up from its centre. For a 132 x 120 original and {{6,8},{120,110}}, x is 6 + 60 - 66
            // = 0 and y is 60 - (8 + 55) = -3.
            off[0] = c[0] + c[2] / 2 - src[0] / 2;
            off[1] = src[1] / 2 - (c[1] + c[3] / 2);
        }
    } else {  // format 0
        // number() reports success for an absent key, so the four required values fall back to
        // NAN; a single NAN makes the sum NAN and rejects the entry.
        ok = number(d, "x", NAN, r[0]) && number(d, "y", NAN, r[1]) && number(d, "width", NAN, r[2]) &&
             number(d, "height", NAN, r[3]) && !std::isnan(r[0] + r[1] + r[2] + r[3]);
        f.rotated = false;
        ok = ok && number(d, "offsetX", 0, off[0]) && number(d, "offsetY", 0, off[1]) &&
             number(d, "originalWidth", r[2], src[0]) && number(d, "originalHeight", r[3], src[1]);
        // Some old exporters wrote the original size negative.
        src[0] = std::fabs(src[0]), src[1] = std::fabs(src[1]);
    }
    if (!ok || r[2] <= 0 || r[3] <= 0 || src[0] < 0 || src[1] < 0) return false;
    f.rect = Rect(r[0], r[1], r[2], r[3]);
    f.offset = Vec2(off[0], off[1]);
    f.originalSize = Size(src[0], src[1]);
    return true;
}

}  // namespace

std::string sheetTextureFileName(const Dictionary& sheet) {
    const Dictionary* meta = sheet.dictionaryForKey("metadata");
    return meta ? meta->textForKey("textureFileName") : std::string();
}

bool readSheetFrames(const Dictionary& sheet, Size textureSize, std::vector<SheetFrameInfo>& frames,
                     std::vector<std::string>& skipped, std::string* error) {
    const Dictionary* entries = sheet.dictionaryForKey("frames");
    if (!entries) {
        if (error) *error = "no frames";
        return false;
    }
    // A sheet without metadata, or without a format in it, passes this check.
    if (const Dictionary* meta = sheet.dictionaryForKey("metadata"))
        if (const String* format = meta->stringForKey("format"))
            if (format->intValue() < 0 || format->intValue() > 3) {
                if (error) *error = formatText("unknown sheet format %d", format->intValue());
                return false;
            }
    for (const auto& entry : entries->entries()) {
        SheetFrameInfo f;
        f.name = entry.first;
        const auto* d = dynamic_cast<const Dictionary*>(entry.second.get());
        bool ok = d && readEntry(*d, f);
        if (ok) {
            // The stored region must lie inside the texture.
            const Rect& r = f.rect;
            // A turned image takes up swapped dimensions: 120 x 110 at (2,2) reaches x = 112 and y
            // = 122. Touching the texture's edge is allowed.
            float spanW = f.rotated ? r.size.height : r.size.width;
            float spanH = f.rotated ? r.size.width : r.size.height;
            ok = r.origin.x >= 0 && r.origin.y >= 0 && r.origin.x + spanW <= textureSize.width &&
                 r.origin.y + spanH <= textureSize.height;
        }
        if (ok)
            frames.push_back(std::move(f));
        else
            skipped.push_back(entry.first);
    }
    return true;
}

}  // namespace eng
